#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sammelbilder
exec build/release/app/sammelbilder "$@"
