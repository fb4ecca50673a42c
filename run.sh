#!/usr/bin/env bash
# Builds pagedit and starts the editor in a window; arguments go to the editor.
#   ./run.sh --install PREFIX   builds and installs pagedit under PREFIX instead
#   ./run.sh --web              builds the browser version and serves it on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then exec tools/serve_web.sh; fi
source tools/ensure_packages.sh
pagedit_ensure_packages

if [ "${1:-}" = "--install" ]; then
  prefix=${2:?"usage: ./run.sh --install PREFIX"}
  cmake -S . -B build-install -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPAGEDIT_TESTS=OFF -DPAGEDIT_BENCHMARKS=OFF >/dev/null
  cmake --build build-install -j "$(nproc)" --target pagedit
  cmake --install build-install
  exit 0
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pagedit
exec ./build/pagedit "$@"
