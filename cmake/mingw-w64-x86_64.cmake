# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, so std::thread and
# std::mutex work). Programs and tests run here under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SAMMELBILDER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SAMMELBILDER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SAMMELBILDER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SAMMELBILDER_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW-w64 tree only, never from the
# build machine's /usr; programs (code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${SAMMELBILDER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: the C++ runtime, libgcc and winpthread are
# linked in, so nothing has to be copied next to the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests, test discovery and the companion run under wine through a wrapper
# that keeps wine's own prefix in the build tree and its debug chatter off.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
