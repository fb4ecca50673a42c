#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten: build-web/site holds index.html,
# pagedit_page.js, pagedit.js and pagedit.wasm, static files to serve from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
pagedit_ensure_packages "${pagedit_web_packages[@]}"
# Debian's emscripten runs its tools with the system's Node, whose modules live here even when
# the node on the path comes from elsewhere.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
cmake --build build-web -j "${PAGEDIT_JOBS:-4}"
