// The database's tables, as the list of scripts that built them version by
// version.
//
// Script i turns a database of schema version i into version i + 1; a new
// database runs all of them, an older one the rest. Scripts are never
// edited once released: a change is a new script. Version 1 kept albums,
// counts and steps with undo and redo; version 2 added order prices, the
// order cap and the budget, the cost of each step and the unique ids that
// export and import match albums and steps by; version 3 the settings
// before and after a change and where a swap came from; version 4 each
// packet's own price; version 5 dropped the stacks of undo and redo,
// which the replay of the steps derives.
#pragma once

#include "core/store/sqlite_connection.h"

#include <cstdint>
#include <string>
#include <vector>

// PRAGMA application_id of our files ("SBLD"), so that another program's
// SQLite file is told apart before anything is read from its tables.
inline constexpr std::int32_t StoreApplicationId = 0x53424C44;

// The scripts; StoreMigrations()[0] creates version 1 from an empty file.
const std::vector<std::string>& StoreMigrations();

// The tables every version has; a file of ours lacking one is damaged.
const std::vector<std::string>& StoreTables();

// Runs the scripts from version `from` up to StoreSchemaVersion and sets
// user_version, inside the caller's transaction.
void MigrateSchema(TSqliteConnection& db, int from);
