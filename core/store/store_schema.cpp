#include "core/store/store_schema.h"

#include "core/store/store_options.h"

namespace {

// Albums, the copies per picture (a row once a picture was ever held),
// every step, and (until version 5) the two stacks of undo and redo: the
// steps in effect and the steps undone since the last ordinary step.
const char* const SchemaVersion1 = R"sql(
PRAGMA application_id = 1396853828;
CREATE TABLE albums (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    layout TEXT NOT NULL,
    pictures INTEGER NOT NULL CHECK (pictures > 0),
    packet_size INTEGER NOT NULL CHECK (packet_size > 0),
    packet_price REAL,
    packets INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE copies (
    album_id INTEGER NOT NULL REFERENCES albums (id) ON DELETE CASCADE,
    picture INTEGER NOT NULL,
    count INTEGER NOT NULL CHECK (count >= 0),
    PRIMARY KEY (album_id, picture)
) WITHOUT ROWID;
CREATE TABLE steps (
    id INTEGER PRIMARY KEY,
    album_id INTEGER NOT NULL REFERENCES albums (id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    kind TEXT NOT NULL,
    time TEXT NOT NULL,
    added TEXT NOT NULL DEFAULT '',
    removed TEXT NOT NULL DEFAULT '',
    source TEXT,
    packet_delta INTEGER NOT NULL DEFAULT 0,
    target INTEGER,
    note TEXT NOT NULL DEFAULT '',
    UNIQUE (album_id, seq)
);
CREATE TABLE done_steps (
    album_id INTEGER NOT NULL REFERENCES albums (id) ON DELETE CASCADE,
    step_id INTEGER NOT NULL REFERENCES steps (id) ON DELETE CASCADE,
    PRIMARY KEY (album_id, step_id)
) WITHOUT ROWID;
CREATE TABLE undone_steps (
    album_id INTEGER NOT NULL REFERENCES albums (id) ON DELETE CASCADE,
    undo_id INTEGER NOT NULL REFERENCES steps (id) ON DELETE CASCADE,
    step_id INTEGER NOT NULL REFERENCES steps (id) ON DELETE CASCADE,
    PRIMARY KEY (album_id, undo_id)
) WITHOUT ROWID;
CREATE INDEX done_steps_step ON done_steps (step_id);
CREATE INDEX undone_steps_undo ON undone_steps (undo_id);
CREATE INDEX undone_steps_step ON undone_steps (step_id);
)sql";

// Money beyond packets and the ids for export and import. Orders before
// this version had no price, so the cost spent on them so far is 0.
const char* const SchemaVersion2 = R"sql(
ALTER TABLE albums ADD COLUMN uid TEXT;
ALTER TABLE albums ADD COLUMN order_price REAL;
ALTER TABLE albums ADD COLUMN order_fee REAL;
ALTER TABLE albums ADD COLUMN order_cap INTEGER;
ALTER TABLE albums ADD COLUMN budget REAL;
ALTER TABLE albums ADD COLUMN ordered_cost REAL NOT NULL DEFAULT 0;
UPDATE albums SET uid = lower(hex(randomblob(16)));
CREATE UNIQUE INDEX albums_uid ON albums (uid);
ALTER TABLE steps ADD COLUMN uid TEXT;
ALTER TABLE steps ADD COLUMN cost REAL NOT NULL DEFAULT 0;
UPDATE steps SET uid = lower(hex(randomblob(16)));
CREATE UNIQUE INDEX steps_uid ON steps (uid);
)sql";

// Changes of settings keep the state before and after them, so that they
// can be undone; a swap keeps where it came from. Changes written before
// have no earlier state and stay out of undo, as they were.
const char* const SchemaVersion3 = R"sql(
ALTER TABLE steps ADD COLUMN settings_before TEXT NOT NULL DEFAULT '';
ALTER TABLE steps ADD COLUMN settings_after TEXT NOT NULL DEFAULT '';
ALTER TABLE steps ADD COLUMN origin TEXT NOT NULL DEFAULT '';
CREATE INDEX steps_origin ON steps (album_id, origin) WHERE origin <> '';
)sql";

// Each packet costs the price it was bought at. Packets recorded before
// keep the album's packet price of the time of this migration, the one
// they were counted at until then.
const char* const SchemaVersion4 = R"sql(
ALTER TABLE albums ADD COLUMN packet_cost REAL NOT NULL DEFAULT 0;
UPDATE steps SET cost = cost + packet_delta *
    (SELECT packet_price FROM albums WHERE albums.id = steps.album_id)
    WHERE packet_delta <> 0
    AND (SELECT packet_price FROM albums WHERE albums.id = steps.album_id) IS NOT NULL;
UPDATE albums SET packet_cost = packets * coalesce(packet_price, 0);
)sql";

// The stacks of undo and redo follow from the steps alone, and the replay
// of the history derives them; rows of their own were a second copy of
// that rule. A file's undo and redo go on as they were, from its steps.
const char* const SchemaVersion5 = R"sql(
DROP TABLE done_steps;
DROP TABLE undone_steps;
)sql";

}  // namespace

const std::vector<std::string>& StoreMigrations()
{
    static const std::vector<std::string> scripts{SchemaVersion1, SchemaVersion2, SchemaVersion3, SchemaVersion4, SchemaVersion5};
    static_assert(StoreSchemaVersion == 5, "a new schema version needs its script");
    return scripts;
}

const std::vector<std::string>& StoreTables()
{
    static const std::vector<std::string> tables{"albums", "copies", "steps"};
    return tables;
}

void MigrateSchema(TSqliteConnection& db, int from)
{
    const auto& scripts = StoreMigrations();
    for (auto version = static_cast<std::size_t>(from); version < scripts.size(); ++version)
        db.Exec(scripts[version]);
    db.Exec("PRAGMA user_version = " + std::to_string(scripts.size()));
}
