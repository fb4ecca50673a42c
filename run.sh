#!/usr/bin/env bash
# Builds pagedit and starts the editor in a window. Arguments go to the editor.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh
pagedit_ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pagedit
exec ./build/pagedit "$@"
