#!/usr/bin/env bash
# Builds the Debian package from the release build and checks it: its files,
# its dependencies on Debian's Qt runtime, the desktop entries and the icon,
# what lintian finds, and that the programs it holds start.
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh

fail() { echo "package check: $*" >&2; exit 1; }

scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if ! (cd build/release && cpack -G DEB) >build/release/cpack.log 2>&1; then
    cat build/release/cpack.log
    fail "cpack failed"
fi
deb=$(ls build/release/sammelbilder_*.deb)
echo "Checking $deb"

programs=(sammelbilder sammelbilder-planer sammelbilder-cli)
windows=(sammelbilder sammelbilder-planer)

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
expected=()
for program in "${programs[@]}"; do expected+=("./usr/bin/$program"); done
for window in "${windows[@]}"; do expected+=("./usr/share/applications/$window.desktop"); done
expected+=("./usr/share/icons/hicolor/scalable/apps/sammelbilder.svg")
expected+=("./usr/share/doc/sammelbilder/copyright")
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "$path is missing"
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n libc6 libstdc++6; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package"
done
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] \
    || fail "wrong architecture"

# apt would find every dependency in Debian's archive.
if [ "$(id -u)" -eq 0 ]; then
    apt-get install --simulate -qq "./$deb" >/dev/null || fail "apt cannot install the dependencies"
fi

# Lintian's errors and warnings fail the check; the tags in
# packaging/lintian-suppressed are what a package built by CPack from a
# plain source tree cannot have (each one says why).
suppressed=$(grep -v '^#' packaging/lintian-suppressed | cut -d' ' -f1 | paste -sd, -)
lintian --fail-on error,warning --suppress-tags "$suppressed" "$deb" || fail "lintian found problems"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
for window in "${windows[@]}"; do
    desktop-file-validate "$unpacked/usr/share/applications/$window.desktop"
done
rsvg-convert -w 64 -h 64 -o "$unpacked/icon.png" \
    "$unpacked/usr/share/icons/hicolor/scalable/apps/sammelbilder.svg" || fail "the icon does not render"

# The packaged programs run: the companion prints the worked example, and
# each window starts and keeps running until it is stopped.
"$unpacked/usr/bin/sammelbilder-cli" --seed 5489 --album 5 --packet 2 --runs 12 \
    | grep -qx "Häufigster Wert: 5 Tüten (3-mal)" || fail "the companion does not run"
for window in "${windows[@]}"; do
    status=0
    QT_QPA_PLATFORM=offscreen timeout 3 "$unpacked/usr/bin/$window" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "$window ended with status $status instead of running"
done
echo "Package check: passed ($(du -k "$deb" | cut -f1) KiB)"
