#!/usr/bin/env bash
# Runs the example commands of a Markdown guide and compares what they print
# with what the guide shows, so that a guide cannot go stale unnoticed.
#
#     check-doc-examples.sh CLI_DIR GUIDE.md
#
# The convention in the guides:
#
# - A fenced block opened with ```console holds commands and what they print.
#   A line starting with "$ " is a command; while a command line ends in a
#   backslash, the next line continues it. The lines after a command, up to
#   the next command or the end of the block, are exactly what it prints on
#   standard output and standard error together (blank lines count). A line
#   holding just "..." stands for any number of lines left out, so a long
#   answer can be shown in part; the lines around it must still match.
# - A fenced block opened with ```text file=NAME is a file the reader is
#   given (a friend's list, say): it is written to NAME before the commands
#   that follow it run, and is not itself a command.
# - Any other block (```sh, ```text, ```) is shown, never run: install and
#   build steps, commands for other machines.
#
# All blocks of one guide run in order, in one fresh temporary folder that is
# the working directory, HOME and XDG_DATA_HOME, with SAMMELBILDER_DB in it:
# later examples see what earlier ones recorded, and guides run side by side
# (ctest -j) never share a file. CLI_DIR comes first on PATH, so a command
# names the companion as a user would ("sammelbilder-cli ..."). The locale is
# C.UTF-8 and the time zone UTC. Examples that draw at random must give
# --seed; the exit status is not compared (a refusal shows its message).
#
# Exit status: 0 when every example prints what the guide shows, 1 when one
# differs (its file and line and both texts are printed), 2 for a guide that
# breaks the convention or a wrong call.
set -u

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -f "$2" ]; then
    echo "usage: $0 CLI_DIR GUIDE.md" >&2
    exit 2
fi
cli_dir=$(cd "$1" && pwd)
guide=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/sammelbilder-docs.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/data" SAMMELBILDER_DB="$work/sammlung.db"
export PATH="$cli_dir:$PATH" LC_ALL=C.UTF-8 TZ=UTC
unset LANGUAGE
cd "$work" || exit 2

failures=0
checked=0

# Does the list of printed lines ACTUAL match EXPECTED, where a "..." line of
# EXPECTED stands for any run of lines? Both arrays are passed by name.
lines_match() {
    local -n exp=$1 act=$2
    local -a seg=()
    local i=0 pos=0 first=true n=${#exp[@]} m=${#act[@]}
    # Split EXPECTED at its "..." lines into segments; the first must start
    # the output, the last must end it, the others follow in order between.
    local -a starts=() lens=()
    local start=0
    for ((i = 0; i <= n; i++)); do
        if ((i == n)) || [ "${exp[i]}" = "..." ]; then
            starts+=("$start"); lens+=($((i - start)))
            start=$((i + 1))
        fi
    done
    local k=${#starts[@]} s j len at found
    if ((k == 1)); then
        ((n == m)) || return 1
        for ((j = 0; j < n; j++)); do [ "${exp[j]}" = "${act[j]}" ] || return 1; done
        return 0
    fi
    # The first segment at the start.
    len=${lens[0]}
    ((len <= m)) || return 1
    for ((j = 0; j < len; j++)); do [ "${exp[j]}" = "${act[j]}" ] || return 1; done
    pos=$len
    # The last segment at the end, not overlapping what came before.
    local last=$((k - 1)) lastlen=${lens[k - 1]} laststart=${starts[k - 1]}
    local tail=$((m - lastlen))
    ((tail >= pos)) || return 1
    for ((j = 0; j < lastlen; j++)); do
        [ "${exp[laststart + j]}" = "${act[tail + j]}" ] || return 1
    done
    # The middle segments, each at its first place after the one before.
    for ((s = 1; s < last; s++)); do
        len=${lens[s]}
        found=false
        for ((at = pos; at + len <= tail; at++)); do
            for ((j = 0; j < len; j++)); do
                [ "${exp[starts[s] + j]}" = "${act[at + j]}" ] || continue 2
            done
            found=true
            break
        done
        $found || return 1
        pos=$((at + len))
    done
    return 0
}

# Runs the command gathered so far and compares its output with the lines
# gathered after it.
command_text=""
command_line=0
expected=()
run_pending() {
    [ -n "$command_text" ] || return 0
    local output
    output=$(bash -c "$command_text" 2>&1 </dev/null; printf x)
    output=${output%x}
    output=${output%$'\n'}
    local -a actual=()
    if [ -n "$output" ] || [ ${#expected[@]} -gt 0 ]; then
        mapfile -t actual <<<"$output"
    fi
    # A block's last command may be followed by nothing: no output expected.
    checked=$((checked + 1))
    if ! lines_match expected actual; then
        failures=$((failures + 1))
        echo "$guide:$command_line: the example prints something else"
        echo "  \$ $command_text"
        diff -u --label "shown in the guide" --label "printed now" \
            <(printf '%s\n' "${expected[@]+"${expected[@]}"}") \
            <(printf '%s\n' "${actual[@]+"${actual[@]}"}") | sed 's/^/  /'
    fi
    command_text=""
    expected=()
}

state=prose        # prose, console, file, other
continuing=false
file_name=""
file_text=""
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    case $state in
    prose)
        case $line in
        '```console') state=console ;;
        '```text file='*)
            file_name=${line#'```text file='}
            if [ -z "$file_name" ] || [[ $file_name == */* || $file_name == *' '* ]]; then
                echo "$guide:$line_number: a file block needs a plain file name" >&2
                exit 2
            fi
            file_text=""
            state=file ;;
        '```'*) state=other ;;
        esac ;;
    other)
        [ "$line" = '```' ] && state=prose ;;
    file)
        if [ "$line" = '```' ]; then
            printf '%s' "$file_text" >"$work/$file_name"
            state=prose
        else
            file_text+="$line"$'\n'
        fi ;;
    console)
        if $continuing; then
            command_text+=$'\n'"$line"
            [[ $line == *\\ ]] || continuing=false
        elif [ "$line" = '```' ]; then
            run_pending
            state=prose
        elif [[ $line == '$ '* ]]; then
            run_pending
            command_text=${line#'$ '}
            command_line=$line_number
            [[ $line == *\\ ]] && continuing=true
        elif [ -z "$command_text" ]; then
            echo "$guide:$line_number: output before any command in a console block" >&2
            exit 2
        else
            expected+=("$line")
        fi ;;
    esac
done <"$guide"
if [ "$state" != prose ]; then
    echo "$guide: a code block is not closed" >&2
    exit 2
fi
if ((checked == 0)); then
    echo "$guide: no console examples found" >&2
    exit 2
fi
if ((failures > 0)); then
    echo "$failures of $checked examples in $guide print something else"
    exit 1
fi
echo "$checked examples in $guide print what the guide shows"
