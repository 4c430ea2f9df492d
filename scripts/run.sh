#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the window.
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh

scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sammelbilder
exec build/release/app/sammelbilder "$@"
