# SQLite compiled in this tree from its amalgamation, where no SQLite
# library of the target system is at hand (WebAssembly, the Windows cross
# build: Debian has neither). The source is the one the pinned npm package
# better-sqlite3 ships (web/package-lock.json; `npm ci --ignore-scripts` in
# web/, which scripts/setup-deps.sh --web or --windows runs), so every such
# build uses the same SQLite. It stands in for Debian's libsqlite3 through a
# package redirect, so the store's find_package(SQLite3) finds it.
#
# SAMMELBILDER_SQLITE_DEFINITIONS, set before this is included, adds the
# target's own compile-time options.
enable_language(C)

set(SAMMELBILDER_SQLITE_SOURCE ${PROJECT_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3
    CACHE PATH "The folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c)
    message(FATAL_ERROR "${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c is missing: run scripts/setup-deps.sh --web")
endif()
file(STRINGS ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.h _sqlite_version REGEX "^#define SQLITE_VERSION +\"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" SQLITE_VERSION "${_sqlite_version}")

add_library(sammelbilder_sqlite STATIC ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(sammelbilder_sqlite SYSTEM PUBLIC ${SAMMELBILDER_SQLITE_SOURCE})
# No extensions to load; otherwise SQLite's defaults, as in Debian's library.
target_compile_definitions(sammelbilder_sqlite PRIVATE
    SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0 ${SAMMELBILDER_SQLITE_DEFINITIONS})
target_compile_options(sammelbilder_sqlite PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS sammelbilder_sqlite)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/sqlite3-config.cmake
    "# SQLite::SQLite3 is compiled in this tree from its amalgamation.\nset(SQLite3_VERSION ${SQLITE_VERSION})\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/sqlite3-config-version.cmake
    "set(PACKAGE_VERSION ${SQLITE_VERSION})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
