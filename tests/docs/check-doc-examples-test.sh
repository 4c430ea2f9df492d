#!/usr/bin/env bash
# The checker of the guides' examples must catch a guide gone stale: each
# case is a small guide, the exit status the checker must give and a text
# its report must hold (the line that differs, or the reason).
#
#     check-doc-examples-test.sh CHECKER CLI_DIR
set -u
checker=$1 cli_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sammelbilder-docs-test.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
fence='```'

# name | guide | exit status | text the report holds
cases=(
"matches|${fence}console
\$ printf 'a\\n\\nb\\n'
a

b
\$ true
${fence}|0|2 examples"
"a figure changed|${fence}console
\$ echo 'Im Mittel 9,43 Tüten'
Im Mittel 8,63 Tüten
${fence}|1|+Im Mittel 9,43 Tüten"
"a line more printed|${fence}console
\$ printf 'a\\nb\\n'
a
${fence}|1|+b"
"a line no longer printed|${fence}console
\$ echo a
a
b
${fence}|1|-b"
"a blank line lost|${fence}console
\$ printf 'a\\nb\\n'
a

b
${fence}|1|:2: the example prints something else"
"left-out lines around what is shown|${fence}console
\$ seq 1 9
1
...
5
...
9
\$ seq 1 3
...
${fence}|0|2 examples"
"left-out lines, the line after them changed|${fence}console
\$ seq 1 9
1
...
6
5
...
${fence}|1|:2: the example prints something else"
"left-out lines, the end changed|${fence}console
\$ seq 1 9
...
8
${fence}|1|+9"
"a line shown before and after left-out lines is printed once|${fence}console
\$ echo 1
1
...
1
${fence}|1|:2: the example prints something else"
"a file given to the commands, a continued command, the companion on PATH|${fence}text file=liste.txt
Suche: 1, 2
${fence}

${fence}console
\$ cat liste.txt; \\
  command -v sammelbilder-cli >/dev/null && echo da
Suche: 1, 2
da
${fence}|0|1 examples"
"later examples see what earlier ones left|${fence}console
\$ echo eins > merk.txt
${fence}
${fence}console
\$ cat merk.txt
zwei
${fence}|1|+eins"
"blocks shown, never run|${fence}sh
false
${fence}
${fence}console
\$ echo ok
ok
${fence}|0|1 examples"
"output before any command|${fence}console
a
${fence}|2|output before any command"
"a block left open|${fence}console
\$ echo a
a|2|not closed"
)

failed=0
for entry in "${cases[@]}"; do
    # The guide holds newlines: split at the first and the last two bars.
    name=${entry%%|*}; rest=${entry#*|}
    text=${rest##*|}; rest=${rest%|*}
    status=${rest##*|}; guide=${rest%|*}
    printf '%s\n' "$guide" >"$work/guide.md"
    report=$(bash "$checker" "$cli_dir" "$work/guide.md" 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || [[ $report != *"$text"* ]]; then
        failed=$((failed + 1))
        echo "FAILED: $name: exit status $got (expected $status), report:"
        printf '%s\n' "$report" | sed 's/^/  /'
        echo "  (expected it to hold: $text)"
    fi
done
if ((failed > 0)); then
    exit 1
fi
echo "every case gave the expected verdict"
