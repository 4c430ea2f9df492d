#include "core/store/store_database.h"

#include "core/files/file_system.h"
#include "core/store/store_failure.h"
#include "core/store/store_file.h"
#include "core/store/store_schema.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// A new file: every script, in WAL mode, closed (and so checkpointed)
// before it is renamed into place.
void BuildNewDatabase(const std::string& path)
{
    TSqliteConnection db(path, false);
    db.Exec("PRAGMA journal_mode = WAL");
    db.Exec("BEGIN IMMEDIATE");
    MigrateSchema(db, 0);
    db.Exec("COMMIT");
}

void CopyDatabase(TSqliteConnection& source, const std::string& to)
{
    TSqliteConnection target(to, false);
    sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
    if (!backup)
        target.Fail(sqlite3_errcode(target.Handle()));
    sqlite3_backup_step(backup, -1);
    if (const int rc = sqlite3_backup_finish(backup); rc != SQLITE_OK)
        target.Fail(rc);
}

// A transaction cut short by a kill or a power cut in a file not in WAL
// mode (an older version's file while it is migrated) leaves a hot journal
// beside it, which only a connection that may write rolls back; until then
// every read-only connection fails as if the file were write-protected.
// The file's header has shown it to be ours: SQLite is let roll it back.
void RollBackHotJournal(const std::string& path, int busyWaitMilliseconds)
{
    std::error_code missing;
    const std::uintmax_t journal = std::filesystem::file_size(NativePath(path + "-journal"), missing);
    if (missing || journal == 0 || std::filesystem::exists(NativePath(path + "-wal"), missing))
        return;
    TSqliteConnection db(path, TOpenMode::ReadWrite);
    sqlite3_busy_timeout(db.Handle(), busyWaitMilliseconds);
    db.QueryInt("PRAGMA schema_version");
}

}  // namespace

TStoreDatabase::TStoreDatabase(const std::string& path, const TStoreOptions& options) : Path_(path)
{
    RemoveLeftovers(path);
    if (!CheckStoreFile(path)) {
        CreateFileInPlace(path, BuildNewDatabase);
        CheckStoreFile(path);
    }
    Open(options);
}

void TStoreDatabase::Open(const TStoreOptions& options)
{
    ReadOnly_ = !CanWrite(Path_);
    if (!ReadOnly_)
        RollBackHotJournal(Path_, options.BusyWaitMilliseconds);
    // The checks read the file through a connection that cannot write: a
    // file that turns out newer, foreign or damaged keeps every byte, its
    // WAL is not checkpointed into it and its journal mode stays. Where
    // nothing can be written beside the file, it is read as immutable.
    std::error_code noWal;
    const bool walBeside = std::filesystem::exists(NativePath(Path_ + "-wal"), noWal);
    const TOpenMode readMode = ReadOnly_ && !walBeside ? TOpenMode::Immutable : TOpenMode::ReadOnly;
    Db_ = std::make_unique<TSqliteConnection>(Path_, readMode);
    sqlite3_busy_timeout(Db_->Handle(), options.BusyWaitMilliseconds);
    CheckContents();
    const int version = static_cast<int>(Db_->QueryInt("PRAGMA user_version"));
    if (ReadOnly_) {
        if (version < StoreSchemaVersion)
            throw EStoreError("Die Datenbank " + QuotedPath(Path_) +
                              " stammt von einer älteren Version und müsste umgestellt werden, ist aber schreibgeschützt");
    } else {
        // Switching the journal mode or migrating writes the header and
        // pages: only into a file known to be whole.
        if (version < StoreSchemaVersion || !InWalMode())
            CheckIntact();
        Db_.reset();
        Db_ = std::make_unique<TSqliteConnection>(Path_, TOpenMode::ReadWrite);
        sqlite3_busy_timeout(Db_->Handle(), options.BusyWaitMilliseconds);
    }
    Db_->Exec("PRAGMA foreign_keys = ON");
    if (version < StoreSchemaVersion)
        Migrate();
    if (!ReadOnly_) {
        Db_->Exec("PRAGMA journal_mode = WAL");
        Db_->Exec("PRAGMA synchronous = FULL");
    }
    if (options.MaxPageCount > 0)
        Db_->Exec("PRAGMA max_page_count = " + std::to_string(options.MaxPageCount));
}

bool TStoreDatabase::InWalMode()
{
    TStatementUse use(Db_->Prepare("PRAGMA journal_mode"));
    return use->Step() && use->Text(0) == "wal";
}

void TStoreDatabase::CheckIntact()
{
    TStatementUse use(Db_->Prepare("PRAGMA quick_check"));
    if (!use->Step() || use->Text(0) != "ok")
        throw EStoreError("Die Datei " + QuotedPath(Path_) + " ist beschädigt; sie bleibt unverändert");
}

void TStoreDatabase::CheckContents()
{
    const std::string file = QuotedPath(Path_);
    if (Db_->QueryInt("PRAGMA application_id") != StoreApplicationId)
        throw EStoreError("Die Datei " + file +
                          " ist eine Datenbank eines anderen Programms, nicht von Sammelbilder; sie bleibt unverändert");
    const auto version = Db_->QueryInt("PRAGMA user_version");
    if (version > StoreSchemaVersion)
        throw EStoreError("Die Datei " + file + " stammt von einer neueren Version von Sammelbilder (Schema " +
                          std::to_string(version) + ", dieses Programm kennt bis " +
                          std::to_string(StoreSchemaVersion) + "); sie bleibt unverändert");
    bool complete = version >= 1;
    for (const auto& table : StoreTables()) {
        TStatementUse use(Db_->Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"));
        use->Bind(1, table);
        complete = complete && use->Step() && use->Int(0) == 1;
    }
    if (!complete)
        throw EStoreError("Die Datei " + file + " ist beschädigt: Tabellen von Sammelbilder fehlen; sie bleibt unverändert");
}

void TStoreDatabase::Migrate()
{
    BeginWrite();
    Finish([&] {
        const int current = static_cast<int>(Db_->QueryInt("PRAGMA user_version"));
        if (current >= StoreSchemaVersion)
            return;  // another process migrated it meanwhile
        BackupBefore(current);
        MigrateSchema(*Db_, current);
    });
}

// FILE.vN.bak, or FILE.vN.2.bak ... when an earlier backup holds the name;
// none when an earlier backup holds the same bytes (a migration cut short
// by a kill and started again).
void TStoreDatabase::BackupBefore(int version)
{
    TSqliteConnection source(Path_, true);
    const std::string stem = Path_ + ".v" + std::to_string(version);
    std::vector<std::string> earlier;
    const auto isNew = [&](const std::string& copy) {
        return std::none_of(earlier.begin(), earlier.end(), [&](const std::string& e) { return SameBytes(copy, e); });
    };
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? stem + ".bak" : stem + "." + std::to_string(attempt) + ".bak";
        if (std::filesystem::exists(NativePath(name))) {
            earlier.push_back(name);
            continue;
        }
        const auto build = [&](const std::string& temporary) { CopyDatabase(source, temporary); };
        bool fresh = true;
        if (CreateFileInPlace(name, build, [&](const std::string& copy) { return fresh = isNew(copy); }) || !fresh)
            return;
    }
}

void TStoreDatabase::BeginWrite()
{
    if (ReadOnly_)
        ThrowSqliteFailure(Path_, SQLITE_READONLY, "");
    Db_->Exec("BEGIN IMMEDIATE");
}

void TStoreDatabase::Rollback() noexcept
{
    if (!sqlite3_get_autocommit(Db_->Handle()))
        sqlite3_exec(Db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}
