#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all there. With --windows also what the cross
# build for Windows and its tests under wine need, with --fuzz what the
# fuzzing harnesses need, with --web what the WebAssembly build and the
# page's tests need (emscripten, chromium, the pinned npm packages of web/).
. "$(dirname "$0")/fail-loudly.sh"

packages=(
    # tool chain
    g++ cmake ninja-build
    # the window: Qt 6 Widgets and Print Support (both in qt6-base-dev),
    # Charts, the desktop platform plug-ins, a font
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    # Qt's own German texts (file dialogs, standard buttons)
    qt6-translations-l10n
    # the command-line companion
    libcli11-dev nlohmann-json3-dev
    # the collection: SQLite for the albums, Boost for statistics and flows
    libsqlite3-dev libboost-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the Debian package and its checks
    dpkg-dev file desktop-file-utils librsvg2-bin lintian
)
windows_packages=(
    # MinGW-w64 with POSIX threads, GoogleTest's sources, wine to run the
    # tests, Node's package manager for SQLite's pinned sources
    g++-mingw-w64-x86-64-posix googletest wine wine64 npm
    # a display for the window under wine, and the installer's tools
    xvfb wixl msitools
)
web_packages=(
    # Debian's emscripten, GoogleTest's sources, Node's package manager, the
    # browser for the page's tests
    emscripten googletest npm chromium
)
fuzz_packages=(
    # clang for the sanitizer tree and its fuzzing harnesses: libFuzzer and
    # the sanitizers' runtime, and llvm-symbolizer-14, with which the runtime
    # names the source lines of a report (clang only recommends it)
    clang libclang-rt-14-dev llvm-14
)
for flag in "$@"; do
    case $flag in
        --windows) packages+=("${windows_packages[@]}"); pinned_npm=true ;;
        --fuzz) packages+=("${fuzz_packages[@]}") ;;
        --web) packages+=("${web_packages[@]}"); pinned_npm=true ;;
        *) echo "setup-deps.sh: unknown option $flag" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    # A Node.js from outside Debian brings its own npm, which Debian's npm
    # package would conflict with: a working npm is enough.
    if [ "$package" = npm ] && command -v npm >/dev/null; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The npm packages exactly as web/package-lock.json pins them, again only
# when the lock file changed. Their install scripts do not run: what is used
# are SQLite's sources (for the WebAssembly and the Windows builds) and the
# browser driver's JavaScript, no native add-on and no browser download.
if [ "${pinned_npm:-}" = true ]; then
    web_dir="$(dirname "$0")/../web"
    stamp="$web_dir/node_modules/.installed-lock.json"
    if ! cmp -s "$web_dir/package-lock.json" "$stamp"; then
        (cd "$web_dir" && npm ci --ignore-scripts --no-audit --no-fund)
        cp "$web_dir/package-lock.json" "$stamp"
    fi
fi
