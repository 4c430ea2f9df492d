#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, natively and as
# WebAssembly under Node. With CI=true the native tests run once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh
. scripts/stage-time.sh

# The sanitizer tree is built with clang (the fuzzing harnesses share it).
if [ "${CI:-}" = "true" ]; then
    scripts/setup-deps.sh --fuzz
else
    scripts/setup-deps.sh
fi

# The tests run in parallel, at least two at a time, so that races between
# them show.
jobs=$(nproc)
[ "$jobs" -lt 2 ] && jobs=2

stage "release build" eval 'cmake --preset release && cmake --build --preset release'
stage "release tests" ctest --preset release -j "$jobs"

# The core and the companion as WebAssembly, under Node.
scripts/test-web.sh

if [ "${CI:-}" = "true" ]; then
    stage "sanitizer build" eval 'cmake --preset sanitize && cmake --build --preset sanitize'
    stage "sanitizer tests" ctest --preset sanitize -j "$jobs"
fi
