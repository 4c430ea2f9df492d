#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. With CI=true the
# tests run once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh

cmake --preset release
cmake --build --preset release
ctest --preset release

if [ "${CI:-}" = "true" ]; then
    cmake --preset sanitize
    cmake --build --preset sanitize
    ctest --preset sanitize
fi
