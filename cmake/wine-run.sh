#!/bin/sh
# Runs a Windows program under wine: the cross build's emulator for tests.
# The wine prefix lives next to the build unless WINEPREFIX says otherwise;
# its first start creates it (about 15 s), later starts take a fraction of a
# second. Mono and Gecko are not wanted: console programs need neither.
: "${WINEPREFIX:=$(cd "$(dirname "$0")/.." && pwd)/build/wine}"
export WINEPREFIX
# Wine creates the prefix itself, but not the folders above it.
mkdir -p "$(dirname "$WINEPREFIX")" || {
    echo "wine-run.sh: cannot create $(dirname "$WINEPREFIX") for the wine prefix" >&2
    exit 1
}
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
