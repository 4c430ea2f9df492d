// One opened database file of ours: the checks, the creation of a new
// file, the migration of an older one, and the transactions every call
// runs in.
//
// Opening never writes to a file that is not ours, newer or damaged: the
// file's bytes are checked first, then, through a read-only connection,
// application_id, user_version and the tables (and the pages, before a
// migration or a change of journal mode); only then is the file opened for
// writing. A transaction that a kill cut short in a file whose header is
// ours (a hot journal beside it) is rolled back by SQLite first. A file or folder without write permission opens for reading;
// writing then throws. Every write is one BEGIN IMMEDIATE transaction, rolled back
// whole when anything in it fails.
#pragma once

#include "core/store/store_options.h"
#include "core/store/sqlite_connection.h"

#include <memory>
#include <string>
#include <type_traits>

class TStoreDatabase {
public:
    TStoreDatabase(const std::string& path, const TStoreOptions& options);

    TSqliteConnection& Db() { return *Db_; }
    const std::string& Path() const { return Path_; }

    // Runs `action` in one write transaction and commits it.
    template <typename Action>
    auto Write(Action&& action)
    {
        BeginWrite();
        return Finish(std::forward<Action>(action));
    }
    // Runs `action` in one read transaction (one consistent snapshot).
    template <typename Action>
    auto Read(Action&& action)
    {
        Db_->Exec("BEGIN");
        return Finish(std::forward<Action>(action));
    }

private:
    void Open(const TStoreOptions& options);
    void CheckContents();
    bool InWalMode();
    void CheckIntact();
    void Migrate();
    void BackupBefore(int version);
    void BeginWrite();
    void Rollback() noexcept;

    template <typename Action>
    auto Finish(Action&& action)
    {
        try {
            if constexpr (std::is_void_v<decltype(action())>) {
                action();
                Db_->Exec("COMMIT");
            } else {
                auto result = action();
                Db_->Exec("COMMIT");
                return result;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }

    std::string Path_;
    bool ReadOnly_ = false;
    std::unique_ptr<TSqliteConnection> Db_;
};
