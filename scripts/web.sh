#!/usr/bin/env bash
# Installs what is missing (emscripten, the pinned npm packages), builds the
# WebAssembly module and the pocket page into build/wasm/web/page and serves
# that folder on localhost, printing its address. PORT chooses the port
# (default 8080; 0: any free one). The folder itself can go on any static
# web host (see docs/building.md).
cd "$(dirname "$0")/.."
. scripts/fail-loudly.sh

scripts/setup-deps.sh --web
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target sammelbilder_page
exec /usr/bin/node web/page/serve.mjs build/wasm/web/page "${PORT:-8080}"
