#!/usr/bin/env bash
# clang-tidy over the program's sources with the checks of .clang-tidy, in parallel, with the
# compile commands of a build (build/ unless told, configured first); any warning fails, and
# the warnings are printed. ./test.sh runs it.
#   tools/clang_tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
pagedit_ensure_packages "${pagedit_tidy_packages[@]}"

build=${1:-build}
jobs=${PAGEDIT_JOBS:-$(nproc)}
# The program's layers; the tests and benchmarks are held to the compiler's warnings.
sources="^$(pwd)/(pc|host|formats|backends|editor|text|drawing|documents|loop|session|app)/"
log="$build/clang-tidy.log"
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "$sources" >"$log" 2>&1; then
  # clang-tidy colours its output, even into a file.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E -A3 '(warning|error):' || cat "$log"
  echo "clang-tidy: warnings above (all of its output: $log)"
  exit 1
fi
echo "clang-tidy: $(grep -c '^clang-tidy' "$log") files, no warning"
