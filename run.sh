#!/usr/bin/env bash
# Builds pagedit in the project and starts the editor in a window, in the directory it was
# called from: pages, pictures, screenshots and recordings are the caller's, and a wk2.bmp there
# decides the pointer. Every argument goes to the editor (./run.sh --script FILE).
#   ./run.sh --install PREFIX   builds and installs pagedit under PREFIX instead
#   ./run.sh --web              builds the browser version and serves it on 127.0.0.1
set -euo pipefail
project=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$project/tools/ensure_packages.sh"
if [ "${1:-}" = "--web" ]; then exec "$project/tools/serve_web.sh"; fi
pagedit_ensure_packages

# The build's own output goes to standard error, so that the editor's output (--help, --render)
# is all that standard output carries.
if [ "${1:-}" = "--install" ]; then
  prefix=${2:?"usage: ./run.sh --install PREFIX"}
  prefix=$(realpath -m -- "$prefix")
  cmake -S "$project" -B "$project/build-install" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPAGEDIT_TESTS=OFF -DPAGEDIT_BENCHMARKS=OFF >/dev/null
  cmake --build "$project/build-install" -j "$(nproc)" --target pagedit >&2
  cmake --install "$project/build-install" >&2
  exit 0
fi

cmake -S "$project" -B "$project/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$project/build" -j "$(nproc)" --target pagedit >&2
exec "$project/build/pagedit" "$@"
