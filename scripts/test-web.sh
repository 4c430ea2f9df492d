#!/usr/bin/env bash
# Installs what is missing (emscripten, chromium, the pinned npm packages),
# builds the WebAssembly tree once and runs its tests: the companion under
# Node against the native one (which build/release holds, or which is built
# here).
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh
. scripts/stage-time.sh

scripts/setup-deps.sh --web

native_cli=build/release/cli/sammelbilder-cli
if [ ! -x "$native_cli" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target sammelbilder-cli
fi

stage "wasm build" eval 'cmake --preset wasm && cmake --build --preset wasm'
stage "wasm tests" ctest --preset wasm
