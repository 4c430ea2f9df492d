#!/usr/bin/env bash
# Installs what is missing (MinGW-w64, wine, Xvfb, wixl, SQLite's pinned
# sources), cross-builds the core with the album store, the companion, the
# window (sammelbilder.exe, on the system's own controls) and their tests
# for 64-bit Windows and runs the tests under wine,
# the window's on a virtual display; checks that the Windows companion
# prints byte for byte what the Linux one prints; builds the installer
# (.msi) and installs and uninstalls it under wine.
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh

seconds() { date +%s; }
start=$(seconds)

scripts/setup-deps.sh --windows

# Wine's first start creates its prefix (build/wine); done once up front so
# that no test pays for it. Its chatter goes to a log, shown if it fails.
wine_run=cmake/wine-run.sh
mkdir -p build
if ! "$wine_run" wineboot --init >build/wineboot.log 2>&1; then
    cat build/wineboot.log >&2
    echo "test-windows.sh: wine could not create its prefix (log: build/wineboot.log)" >&2
    exit 1
fi
# Windows open on wine's own desktop inside one X window: they need no
# window manager, and showing or closing one waits for none.
"$wine_run" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>build/wineboot.log 2>&1
"$wine_run" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >>build/wineboot.log 2>&1
# The wine server of these steps would end a few seconds after them (or
# never, if one was kept running in this prefix before); the one started
# for the tests below must not find it still running.
WINEPREFIX="$(pwd)/build/wine" wineserver -k 2>/dev/null || true
prefix_ready=$(seconds)

cmake --preset windows-cross
cmake --build --preset windows-cross
built=$(seconds)
# One virtual display for the whole wine session: wine's desktop (its
# explorer.exe) starts with the services below and keeps the display it
# found then; started without one, it can never show a window, and every
# window test fails to create its window.
display_file=$(mktemp /tmp/sammelbilder-xvfb.XXXXXX)
Xvfb -displayfd 4 -nolisten tcp 4>"$display_file" 2>/dev/null &
xvfb_pid=$!
until [ -s "$display_file" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || {
        echo "test-windows.sh: Xvfb did not start" >&2
        exit 1
    }
    sleep 0.1
done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
# One wine server for all the tests: otherwise it ends whenever no test
# runs, and a test that starts just then loses its connection ("wine client
# error: recvmsg: Connection reset by peer") and fails for no fault of its own.
# Wine's own services (services.exe, winedevice.exe, ...) start with the
# first program and live as long as the server; whatever output they inherit
# stays open. Started here into the log, they never hold a test's output
# pipe, for which ctest would wait until the test's timeout.
WINEPREFIX="$(pwd)/build/wine" wineserver -p </dev/null >/dev/null 2>&1
if ! "$wine_run" wineboot </dev/null >>build/wineboot.log 2>&1; then
    cat build/wineboot.log >&2
    echo "test-windows.sh: wine's services did not start (log: build/wineboot.log)" >&2
    exit 1
fi
trap 'WINEPREFIX="$(pwd)/build/wine" wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
ctest --preset windows-cross
tested=$(seconds)

# The console tests need a console, which wine gives a program only in a
# terminal; under ctest they skip. `script` lends them one.
tests_exe=build/windows-cross/tests/sammelbilder_platform_tests.exe
if ! script -qec "$wine_run $tests_exe --gtest_filter=ConsoleStreams.* --gtest_color=no" \
        /dev/null </dev/null >build/windows-cross/console-tests.log 2>&1; then
    sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' build/windows-cross/console-tests.log | tr -d '\r'
    echo "The console tests failed in a terminal." >&2
    exit 1
fi
if grep -aq SKIPPED build/windows-cross/console-tests.log; then
    echo "The console tests were skipped in a terminal." >&2
    exit 1
fi
echo "Console tests in a terminal: passed"

# The same commands on Linux and on Windows, into a file and into a pipe.
# SAMMELBILDER_LINUX_CLI may name one built already from the same sources.
linux_cli=${SAMMELBILDER_LINUX_CLI:-build/release/cli/sammelbilder-cli}
if [ ! -x "$linux_cli" ]; then
    linux_cli=build/release/cli/sammelbilder-cli
    cmake --preset release >/dev/null
    cmake --build --preset release --target sammelbilder-cli
fi
windows_cli=build/windows-cross/cli/sammelbilder-cli.exe
compared=build/windows-cross/compared
mkdir -p "$compared"
compare() {
    local name=$1
    shift
    "$linux_cli" "$@" >"$compared/$name.linux" 2>&1 || true
    "$wine_run" "$windows_cli" "$@" >"$compared/$name.windows" 2>&1 </dev/null || true
    "$wine_run" "$windows_cli" "$@" 2>&1 </dev/null | cat >"$compared/$name.windows-pipe" || true
    cmp "$compared/$name.linux" "$compared/$name.windows"
    cmp "$compared/$name.linux" "$compared/$name.windows-pipe"
    echo "sammelbilder-cli $*: the same $(wc -c <"$compared/$name.linux") bytes on Linux and Windows"
}
compare simulate simulate --seed 5489
compare exact exact --within 1200 --format json
compare help --help
compare simulate-help simulate --help
compare plan-help plan --help
compare album-help album --help

# The installer: both programs and the start-menu entry appear, and go again.
cmake --build --preset windows-cross --target sammelbilder_msi
msi=$(ls build/windows-cross/sammelbilder-*.msi)
drive_c=build/wine/drive_c
installed="$drive_c/Program Files/Sammelbilder"
entry() { find "$drive_c" -iname 'Sammelbilder.lnk' -path '*Start Menu*' | head -1; }
# winemenubuilder would copy the entry to the build machine's own menus.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    "$wine_run" msiexec /i "$msi" /qn </dev/null >build/windows-cross/msiexec.log 2>&1 || true
for file in sammelbilder.exe sammelbilder-cli.exe; do
    cmp "$installed/$file" "build/windows-cross/$([ $file = sammelbilder.exe ] && echo windows || echo cli)/$file" || {
        cat build/windows-cross/msiexec.log >&2
        echo "test-windows.sh: the installer did not install $file" >&2
        exit 1
    }
done
if [ -z "$(entry)" ]; then
    echo "test-windows.sh: the installer made no start-menu entry Sammelbilder" >&2
    exit 1
fi
echo "Installer: $(basename "$msi") installs both programs and the entry $(entry | sed "s|^$drive_c/||")"
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    "$wine_run" msiexec /x "$msi" /qn </dev/null >>build/windows-cross/msiexec.log 2>&1 || true
if [ -e "$installed/sammelbilder.exe" ] || [ -e "$installed/sammelbilder-cli.exe" ] || [ -n "$(entry)" ]; then
    cat build/windows-cross/msiexec.log >&2
    echo "test-windows.sh: uninstalling left files or the start-menu entry behind" >&2
    exit 1
fi
echo "Installer: uninstalling removes both programs and the entry"

end=$(seconds)
echo "Windows test: $((end - start)) s in all (wine prefix $((prefix_ready - start)) s," \
     "build $((built - prefix_ready)) s, tests under wine $((tested - built)) s)"
