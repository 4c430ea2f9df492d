#!/usr/bin/env bash
# Builds the libFuzzer harnesses (in the sanitizer tree, build/sanitize:
# Debian's clang with AddressSanitizer and UndefinedBehaviorSanitizer; after
# the sanitizer tests' build they are already there) and runs each one for a
# bounded time, FUZZ_SECONDS (default 60), starting from its seed corpus in
# fuzz/corpus/<harness>, as many at once as there are cores. Any finding (a
# crash, a broken property, a leak, a hang) fails the script; libFuzzer
# leaves the input that caused it as
# build/sanitize/fuzzing/findings/<harness>/crash-* (or leak-, timeout-), which then
# becomes a test case of the ordinary tests.
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh

scripts/setup-deps.sh --fuzz
seconds=${FUZZ_SECONDS:-60}

cmake --preset sanitize >/dev/null
cmake --build --preset fuzz

harnesses=$(cd fuzz/corpus && ls)
# Each harness is one process on one core: as many run at once as there are
# cores, each for the full time.
parallel=$(nproc)

# Fuzzes one harness; leaves "failed" in its findings folder on a finding.
fuzz_one() {
    local harness=$1
    local binary=build/sanitize/fuzz/$harness
    # New inputs go to a scratch corpus; the seeds in the repository stay as
    # they are.
    local work=build/sanitize/fuzzing/corpus/$harness
    local findings=build/sanitize/fuzzing/findings/$harness
    if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/" \
            "$work" "fuzz/corpus/$harness" >"$findings/log" 2>&1; then
        touch "$findings/failed"
    fi
}

for harness in $harnesses; do
    binary=build/sanitize/fuzz/$harness
    [ -x "$binary" ] || { echo "fuzz.sh: $binary was not built" >&2; exit 1; }
    rm -rf "build/sanitize/fuzzing/findings/$harness"
    mkdir -p "build/sanitize/fuzzing/corpus/$harness" "build/sanitize/fuzzing/findings/$harness"
done
for harness in $harnesses; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    echo "Fuzzing $harness for $seconds s"
    fuzz_one "$harness" &
done
wait

failed=()
for harness in $harnesses; do
    findings=build/sanitize/fuzzing/findings/$harness
    if [ -e "$findings/failed" ]; then
        tail -n 40 "$findings/log" >&2
        echo "fuzz.sh: $harness found a fault; the input is in $findings" >&2
        failed+=("$harness")
        continue
    fi
    echo "$harness:"
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$findings/log" \
        | sed "s/^/  /"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: findings in ${failed[*]}" >&2
    exit 1
fi
echo "Fuzzing: no findings"
