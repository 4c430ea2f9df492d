// A thin owner of one SQLite connection and its prepared statements.
//
// Statements are prepared once per connection and reused (reset and
// unbound after each use), so a call that runs the same SQL repeatedly
// does not parse it again. Every SQLite failure becomes an EStoreError
// (EStoreBusy for a busy file) whose German message names the database
// file; nothing here retries or repairs.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TSqliteStatement;

// How a connection opens its file. ReadOnly never writes to the database
// or its WAL (it may create the empty -wal and -shm files beside it);
// Immutable reads a file that nobody can change (a folder without write
// permission) without any file beside it.
enum class TOpenMode { ReadWrite, ReadOnly, Immutable };

class TSqliteConnection {
public:
    // Opens `path` read-write or read-only; never creates the file.
    TSqliteConnection(const std::string& path, bool readOnly);
    TSqliteConnection(const std::string& path, TOpenMode mode);
    ~TSqliteConnection();
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    const std::string& Path() const { return Path_; }
    sqlite3* Handle() const { return Db_; }

    // Runs SQL without results (several statements allowed).
    void Exec(const std::string& sql);
    // The cached statement for `sql`, reset and ready for binding.
    TSqliteStatement& Prepare(const std::string& sql);
    // A single integer result (a pragma, a count).
    std::int64_t QueryInt(const std::string& sql);

    // Throws the error for result code `rc` of this connection.
    [[noreturn]] void Fail(int rc) const;

private:
    std::string Path_;
    sqlite3* Db_ = nullptr;
    std::map<std::string, std::unique_ptr<TSqliteStatement>, std::less<>> Statements_;
};

class TSqliteStatement {
public:
    TSqliteStatement(TSqliteConnection& connection, const std::string& sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    TSqliteStatement& Bind(int index, std::int64_t value);
    TSqliteStatement& Bind(int index, double value);
    TSqliteStatement& Bind(int index, std::string_view value);
    TSqliteStatement& Bind(int index, const std::optional<double>& value);
    TSqliteStatement& Bind(int index, const std::optional<std::int64_t>& value);
    TSqliteStatement& BindNull(int index);

    // Steps once: true while a row is there, false when done.
    bool Step();
    // Steps to the end (a statement without rows).
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;
    std::optional<double> OptionalReal(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;

private:
    TSqliteConnection& Connection_;
    sqlite3_stmt* Statement_ = nullptr;
};

// Resets a cached statement when a use of it ends, also by an exception.
class TStatementUse {
public:
    explicit TStatementUse(TSqliteStatement& statement) : Statement_(statement) {}
    ~TStatementUse() { Statement_.Reset(); }
    TStatementUse(const TStatementUse&) = delete;
    TStatementUse& operator=(const TStatementUse&) = delete;
    TSqliteStatement* operator->() { return &Statement_; }
    TSqliteStatement& operator*() { return Statement_; }

private:
    TSqliteStatement& Statement_;
};
