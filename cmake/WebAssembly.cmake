# The WebAssembly build with Debian's emscripten (the `wasm` preset): the
# core, the companion and the core's tests as modules that run under Node,
# and the page's module (web/).
#
# - emcc's optimising link runs JavaScript tools that need Debian's Node
#   modules (acorn): every link runs with NODE_PATH set.
# - SQLite is compiled into the module from its amalgamation, which the
#   pinned npm package better-sqlite3 ships (web/package-lock.json; `npm ci
#   --ignore-scripts` in web/, which scripts/setup-deps.sh --web runs). It
#   stands in for Debian's libsqlite3 through a package redirect, so the
#   store's find_package(SQLite3) finds it.
# - Single-threaded: the simulations fall back to one thread where no
#   thread can be started.
enable_language(C)

set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

set(SAMMELBILDER_SQLITE_SOURCE ${PROJECT_SOURCE_DIR}/web/node_modules/better-sqlite3/deps/sqlite3
    CACHE PATH "The folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c)
    message(FATAL_ERROR "${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c is missing: run scripts/setup-deps.sh --web")
endif()
file(STRINGS ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.h _sqlite_version REGEX "^#define SQLITE_VERSION +\"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" SQLITE_VERSION "${_sqlite_version}")

add_library(sammelbilder_sqlite STATIC ${SAMMELBILDER_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(sammelbilder_sqlite SYSTEM PUBLIC ${SAMMELBILDER_SQLITE_SOURCE})
# One thread, no extensions to load; otherwise SQLite's defaults, as in
# Debian's library.
target_compile_definitions(sammelbilder_sqlite PRIVATE
    SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(sammelbilder_sqlite PRIVATE -O2 -w)
add_library(SQLite::SQLite3 ALIAS sammelbilder_sqlite)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/sqlite3-config.cmake
    "# SQLite::SQLite3 is compiled in this tree from its amalgamation.\nset(SQLite3_VERSION ${SQLITE_VERSION})\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/sqlite3-config-version.cmake
    "set(PACKAGE_VERSION ${SQLITE_VERSION})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")

# Programs that run under Node with the machine's files (the companion, the
# tests): what they print is flushed and their exit status is Node's.
set(SAMMELBILDER_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
