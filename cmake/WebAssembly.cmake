# The WebAssembly build with Debian's emscripten (the `wasm` preset): the
# core, the companion and the core's tests as modules that run under Node,
# and the page's module (web/).
#
# - emcc's optimising link runs JavaScript tools that need Debian's Node
#   modules (acorn): every link runs with NODE_PATH set.
# - SQLite is compiled into the module from its pinned amalgamation
#   (SqliteAmalgamation.cmake).
# - Single-threaded: the simulations fall back to one thread where no
#   thread can be started.
enable_language(C)

set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# One thread.
set(SAMMELBILDER_SQLITE_DEFINITIONS SQLITE_THREADSAFE=0)
include(${CMAKE_CURRENT_LIST_DIR}/SqliteAmalgamation.cmake)

# Programs that run under Node with the machine's files (the companion, the
# tests): what they print is flushed and their exit status is Node's.
set(SAMMELBILDER_NODE_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
