#!/usr/bin/env bash
# Builds pagedit in the project and starts the editor in a window, in the directory it was
# called from: pages, pictures, screenshots and recordings are the caller's, and a wk2.bmp there
# decides the pointer. Every argument goes to the editor (./run.sh --script FILE).
#   ./run.sh --install PREFIX   builds and installs pagedit under PREFIX instead
#   ./run.sh --package          builds the Debian package build/pagedit_VERSION_amd64.deb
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
  # The desktop learns of the screen file type and of the entry that opens it.
  if command -v update-mime-database >/dev/null; then update-mime-database "$prefix/share/mime" >&2; fi
  if command -v update-desktop-database >/dev/null; then update-desktop-database "$prefix/share/applications" >&2; fi
  exit 0
fi

# Built for /usr, where the package puts it, in a folder of its own; the package goes to build/.
if [ "${1:-}" = "--package" ]; then
  pagedit_ensure_packages "${pagedit_package_packages[@]}"
  cmake -S "$project" -B "$project/build-package" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
        -DPAGEDIT_TESTS=OFF -DPAGEDIT_BENCHMARKS=OFF >/dev/null
  cmake --build "$project/build-package" -j "$(nproc)" --target pagedit >&2
  (cd "$project/build-package" && cpack -B "$project/build" >&2)
  exit 0
fi

cmake -S "$project" -B "$project/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$project/build" -j "$(nproc)" --target pagedit >&2
exec "$project/build/pagedit" "$@"
