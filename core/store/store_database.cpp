#include "core/store/store_database.h"

#include "core/store/store_failure.h"
#include "core/store/store_file.h"
#include "core/store/store_schema.h"

#include <filesystem>

#include <unistd.h>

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

}  // namespace

TStoreDatabase::TStoreDatabase(const std::string& path, const TStoreOptions& options) : Path_(path)
{
    if (!CheckStoreFile(path)) {
        CreateFileInPlace(path, BuildNewDatabase);
        CheckStoreFile(path);
    }
    Open(options);
}

void TStoreDatabase::Open(const TStoreOptions& options)
{
    ReadOnly_ = ::access(Path_.c_str(), W_OK) != 0;
    Db_ = std::make_unique<TSqliteConnection>(Path_, ReadOnly_);
    sqlite3_busy_timeout(Db_->Handle(), options.BusyWaitMilliseconds);
    Db_->Exec("PRAGMA foreign_keys = ON");
    CheckContents();
    const int version = static_cast<int>(Db_->QueryInt("PRAGMA user_version"));
    if (version < StoreSchemaVersion)
        Migrate();
    if (!ReadOnly_) {
        Db_->Exec("PRAGMA journal_mode = WAL");
        Db_->Exec("PRAGMA synchronous = FULL");
    }
    if (options.MaxPageCount > 0)
        Db_->Exec("PRAGMA max_page_count = " + std::to_string(options.MaxPageCount));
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
    if (ReadOnly_)
        throw EStoreError("Die Datenbank " + QuotedPath(Path_) + " stammt von einer älteren Version und müsste umgestellt werden, ist aber schreibgeschützt");
    BeginWrite();
    Finish([&] {
        const int current = static_cast<int>(Db_->QueryInt("PRAGMA user_version"));
        if (current >= StoreSchemaVersion)
            return;  // another process migrated it meanwhile
        BackupBefore(current);
        MigrateSchema(*Db_, current);
    });
}

// FILE.vN.bak, or FILE.vN.2.bak ... when an earlier backup holds the name.
void TStoreDatabase::BackupBefore(int version)
{
    TSqliteConnection source(Path_, true);
    const std::string stem = Path_ + ".v" + std::to_string(version);
    for (int attempt = 1;; ++attempt) {
        const std::string name = attempt == 1 ? stem + ".bak" : stem + "." + std::to_string(attempt) + ".bak";
        if (std::filesystem::exists(name))
            continue;
        if (CreateFileInPlace(name, [&](const std::string& temporary) { CopyDatabase(source, temporary); }))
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
