#!/usr/bin/env bash
# Regenerates the README's pictures: every docs/screenshots/*.script, run by the editor in
# script mode inside docs/screenshots, writes its own screenshot there.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pagedit >/dev/null
cd docs/screenshots
for script in *.script; do
  ../../build/pagedit --script "$script"
  echo "docs/screenshots/${script%.script}.png"
done
