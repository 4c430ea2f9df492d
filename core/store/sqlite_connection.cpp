/*
 * Wraps the SQLite C API: opens a database through a file URI, keeps one prepared statement for
 * each SQL text and turns failing result codes into exceptions. A caller takes a statement from
 * Prepare, binds its parameters, steps it and reads columns while a row is current; TStatementUse
 * then resets it for the next caller. Statements report failures through the connection's Fail,
 * which reads the message from the shared handle, so no statement may outlive its connection.
 */
#include "core/store/sqlite_connection.h"

#include "core/store/store_failure.h"

#include <cctype>

namespace {

// `path` as a file: URI, every byte that could end or change the path
// percent-encoded.
std::string FileUri(const std::string& path)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // A space becomes "%20" and '?' becomes "%3F". The cast to unsigned keeps bytes above 0x7F
    // from going negative, which isalnum and the index into Hex could not take.
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_')
            uri += c;
        else
            uri.append({'%', Hex[byte >> 4], Hex[byte & 0xF]});
    }
    return uri;
}

}  // namespace

TSqliteConnection::TSqliteConnection(const std::string& path, bool readOnly)
    : TSqliteConnection(path, readOnly ? TOpenMode::ReadOnly : TOpenMode::ReadWrite)
{
}

TSqliteConnection::TSqliteConnection(const std::string& path, TOpenMode mode) : Path_(path)
{
    // SQLITE_OPEN_CREATE is left out, so a missing file is an error. NOMUTEX means that two
    // threads must not use the connection at the same time.
    const int flags = (mode == TOpenMode::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    const std::string name = FileUri(path) + (mode == TOpenMode::Immutable ? "?immutable=1" : "");
    const int rc = sqlite3_open_v2(name.c_str(), &Db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails. Its message is copied before the
        // close, and the handle is closed here because a throwing constructor never reaches the
        // destructor.
        const std::string detail = Db_ ? sqlite3_errmsg(Db_) : "";
        sqlite3_close(Db_);
        Db_ = nullptr;
        ThrowSqliteFailure(path, rc, detail);
    }
    // Lets ThrowSqliteFailure tell a duplicate entry from other broken constraints.
    sqlite3_extended_result_codes(Db_, 1);
}

TSqliteConnection::~TSqliteConnection()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones, and the map itself would be destroyed only after this body.
    Statements_.clear();
    sqlite3_close(Db_);
}

void TSqliteConnection::Fail(int rc) const
{
    ThrowSqliteFailure(Path_, rc, sqlite3_errmsg(Db_));
}

void TSqliteConnection::Exec(const std::string& sql)
{
    const int rc = sqlite3_exec(Db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
}

TSqliteStatement& TSqliteConnection::Prepare(const std::string& sql)
{
    // The key is the exact SQL text, so two overlapping uses of the same text would share one
    // cursor and one set of bindings. References stay valid as the map grows, and a statement that
    // fails to compile is not stored.
    auto found = Statements_.find(sql);
    if (found == Statements_.end())
        found = Statements_.emplace(sql, std::make_unique<TSqliteStatement>(*this, sql)).first;
    return *found->second;
}

std::int64_t TSqliteConnection::QueryInt(const std::string& sql)
{
    TStatementUse use(Prepare(sql));
    // No row gives 0, and so does a NULL in the first column.
    return use->Step() ? use->Int(0) : 0;
}

TSqliteStatement::TSqliteStatement(TSqliteConnection& connection, const std::string& sql) : Connection_(connection)
{
    const int rc = sqlite3_prepare_v3(connection.Handle(), sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &Statement_, nullptr);
    if (rc != SQLITE_OK)
        connection.Fail(rc);
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(Statement_);
}

TSqliteStatement& TSqliteStatement::Bind(int index, std::int64_t value)
{
    if (const int rc = sqlite3_bind_int64(Statement_, index, value); rc != SQLITE_OK)
        Connection_.Fail(rc);
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, double value)
{
    if (const int rc = sqlite3_bind_double(Statement_, index, value); rc != SQLITE_OK)
        Connection_.Fail(rc);
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, std::string_view value)
{
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end
    // before the statement runs; the explicit size means no terminating zero is needed.
    const int rc = sqlite3_bind_text64(Statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        Connection_.Fail(rc);
    return *this;
}

TSqliteStatement& TSqliteStatement::Bind(int index, const std::optional<double>& value)
{
    return value ? Bind(index, *value) : BindNull(index);
}

TSqliteStatement& TSqliteStatement::Bind(int index, const std::optional<std::int64_t>& value)
{
    return value ? Bind(index, *value) : BindNull(index);
}

TSqliteStatement& TSqliteStatement::BindNull(int index)
{
    if (const int rc = sqlite3_bind_null(Statement_, index); rc != SQLITE_OK)
        Connection_.Fail(rc);
    return *this;
}

bool TSqliteStatement::Step()
{
    const int rc = sqlite3_step(Statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Connection_.Fail(rc);
}

void TSqliteStatement::Run()
{
    while (Step()) {
    }
}

void TSqliteStatement::Reset()
{
    // sqlite3_reset repeats the error of the last step, which Step has already thrown, so its
    // result is dropped. It keeps the bindings, hence the separate clearing: a parameter left
    // unbound next time would otherwise carry the old value.
    sqlite3_reset(Statement_);
    sqlite3_clear_bindings(Statement_);
}

std::int64_t TSqliteStatement::Int(int column) const
{
    return sqlite3_column_int64(Statement_, column);
}

double TSqliteStatement::Real(int column) const
{
    return sqlite3_column_double(Statement_, column);
}

std::string TSqliteStatement::Text(int column) const
{
    // The text is fetched before its size, because the fetch may convert the value and so change
    // the byte count. NULL comes back as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(Statement_, column))) : std::string();
}

bool TSqliteStatement::IsNull(int column) const
{
    return sqlite3_column_type(Statement_, column) == SQLITE_NULL;
}

std::optional<double> TSqliteStatement::OptionalReal(int column) const
{
    // The NULL test comes before the read, since SQLite leaves a column's type undefined after a
    // conversion.
    return IsNull(column) ? std::nullopt : std::optional<double>(Real(column));
}

std::optional<std::int64_t> TSqliteStatement::OptionalInt(int column) const
{
    return IsNull(column) ? std::nullopt : std::optional<std::int64_t>(Int(column));
}
