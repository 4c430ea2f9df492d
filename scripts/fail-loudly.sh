# Sourced first by every script of ours: strict mode, and a command that
# fails ends the script with one line on standard error naming the script,
# the line and the command, so that no script exits non-zero in silence.
set -Eeuo pipefail
trap 'status=$?; echo "${0##*/}: line $LINENO: \"$BASH_COMMAND\" failed (status $status)" >&2; exit "$status"' ERR
