#!/usr/bin/env bash
# The companion built for WebAssembly, run under Node with the machine's
# files, against the native one: for every command of the table, the same
# standard output, the same standard error and the same exit status, byte
# for byte. The native one simulates on one thread.
#
# Album commands run one after the other on a database of each; before each
# command the WebAssembly side gets a copy of the native side's database, so
# that both start from the same bytes (the time a step is recorded at
# differs between two runs).
#
# Usage: compare-companion.sh NATIVE_CLI WASM_CLI_JS
set -u
native=$(realpath "$1")
wasm=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sammelbilder-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/wasm"
export TZ=Europe/Berlin
failures=0
commands=0

# run SIDE ARGS...: in the side's folder, with the side's program; input
# from the file "input" there when it exists.
run() {
    local side=$1
    shift
    local input=/dev/null
    [ -e "$work/input" ] && input="$work/input"
    if [ "$side" = native ]; then
        (cd "$work/native" && "$native" "$@" <"$input" >"$work/native.out" 2>"$work/native.err")
    else
        (cd "$work/wasm" && node --no-experimental-fetch "$wasm" "$@" <"$input" >"$work/wasm.out" 2>"$work/wasm.err")
    fi
}

compare() {
    commands=$((commands + 1))
    rm -f "$work/wasm/"*.db*
    cp -p "$work/native/"*.db "$work/wasm/" 2>/dev/null
    run native "$@"
    local native_status=$?
    run wasm "$@"
    local wasm_status=$?
    local what="sammelbilder-cli $*"
    if [ $native_status -ne $wasm_status ]; then
        echo "FAILED: $what: exit status $native_status natively, $wasm_status in WebAssembly"
        failures=$((failures + 1))
    elif ! cmp -s "$work/native.out" "$work/wasm.out"; then
        echo "FAILED: $what: standard output differs"
        diff "$work/native.out" "$work/wasm.out" | head -20
        failures=$((failures + 1))
    elif ! cmp -s "$work/native.err" "$work/wasm.err"; then
        echo "FAILED: $what: standard error differs"
        diff "$work/native.err" "$work/wasm.err" | head -20
        failures=$((failures + 1))
    else
        echo "same: $what (status $native_status, $(wc -c <"$work/native.out") + $(wc -c <"$work/native.err") bytes)"
    fi
    rm -f "$work/input"
}

with_input() {
    printf '%s' "$1" >"$work/input"
}

for side in native wasm; do
    printf 'Name: Anna\nFehlen: 7, 12, MEX 3\nDoppelte: 1, 2 (2x), MEX 9\n' >"$work/$side/anna.txt"
    printf 'Suche: 1, 5\nBiete: 7, MEX 3\n' >"$work/$side/ben.txt"
    printf 'Hallo!\nname: Cem\nFehlt: 2, 40\nTausche: 12, 5\n' >"$work/$side/cem.txt"
done

# The simulation, the exact law and the planner: text, csv and json.
compare simulate --seed 5489 --threads 1
compare simulate --album 980 --packet 5 --runs 200 --seed 7 --threads 1 --format json
compare --album 50 --packet 3 --runs 1000 --seed 1 --threads 1 --format csv
compare exact
compare exact --album 980 --packet 5 --within 1200 --format json
compare exact --album 120 --packet 6 --owned 80 --order-last 10 --format csv
compare plan --album 200 --packet 5 --friends 2 --runs 400 --seed 3 --threads 1
compare plan --album 300 --packet 5 --owned 120 --rare 1:3 --order-last 20 --runs 300 --seed 9 --threads 1 --format json
# Refused input and usage errors.
compare simulate --album x --threads 1
compare exact --packet 981
compare plan --friends -1
compare nonsense
compare --version

# An album: recorded step by step, then looked at in every way.
db=(album --db sammlung.db)
compare "${db[@]}" new WM --layout "00, 1-40, MEX 1-10" --packet 5 --packet-price 1,20 --order-price 0,20 --order-fee 2
compare "${db[@]}" new WM --layout "1-5"
compare "${db[@]}" packet WM 00 1 2 2 MEX 3
compare "${db[@]}" packet WM 5 6 7 40 MEX 10
compare "${db[@]}" packet WM 99
compare "${db[@]}" add WM 12 13 --via order
compare "${db[@]}" give WM 2
compare "${db[@]}" undo WM
compare "${db[@]}" redo WM
compare "${db[@]}" redo WM
compare "${db[@]}" list
compare "${db[@]}" list --format json
compare "${db[@]}" history WM
compare "${db[@]}" show WM
compare "${db[@]}" missing WM
compare "${db[@]}" doubles WM --format json
compare "${db[@]}" swap WM --friend anna.txt
compare "${db[@]}" swap WM --friend ben.txt --format json
compare "${db[@]}" forecast WM
compare "${db[@]}" forecast WM --format json
compare "${db[@]}" rarity WM
compare "${db[@]}" export WM
compare "${db[@]}" export WM --output wm.json
with_input '{"not": "an album"}'
compare "${db[@]}" import -
compare "${db[@]}" settings WM
compare "${db[@]}" missing Unbekannt
compare "${db[@]}" new Zweites --layout "1-40, MEX 1-10" --packet 5
compare "${db[@]}" packet Zweites 7 12 12 MEX 3 MEX 9 1
compare "${db[@]}" packet Zweites 7 12 12 MEX 3 MEX 9
compare "${db[@]}" new Kopie --layout "00, 1-40, MEX 1-10" --packet 5
compare "${db[@]}" import wm.json

# A swap meet of lists and albums.
compare swapmeet --layout "1-40, MEX 1-10" --lists anna.txt --lists ben.txt --lists cem.txt
compare swapmeet --layout "1-40, MEX 1-10" --lists anna.txt --lists ben.txt --lists cem.txt --mode family --format json
compare swapmeet --db sammlung.db --album WM --album Zweites --lists anna.txt
compare swapmeet --db sammlung.db --album Zweites --lists anna.txt --lists cem.txt --format json
compare swapmeet --lists anna.txt

echo "$commands commands, $failures differ"
[ $failures -eq 0 ]
