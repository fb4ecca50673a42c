#!/usr/bin/env bash
# Line and branch coverage of the test suite, per layer: builds with gcov's counters in
# build-coverage, runs there the tests that ./test.sh runs natively (the window tests also on an
# X display of their own), and prints one line per layer. The report file by file, with every
# line and branch, is build-coverage/coverage/index.html. Not part of ./test.sh.
#   tools/coverage.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
pagedit_ensure_packages "${pagedit_display_packages[@]}" "${pagedit_coverage_packages[@]}"

jobs=${PAGEDIT_JOBS:-$(nproc)}
build=build-coverage
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPAGEDIT_COVERAGE=ON -DPAGEDIT_BENCHMARKS=OFF \
      >/dev/null
cmake --build "$build" -j "$jobs"
# Counts left by an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$build/coverage-tests.log" ||
  { cat "$build/coverage-tests.log"; exit 1; }
tools/on_x_display.sh --window-manager ctest --test-dir "$build" -R 'Window|FullScreen' \
  >>"$build/coverage-tests.log" || { cat "$build/coverage-tests.log"; exit 1; }

layers=(pc host formats backends/recorder backends/script backends/window editor text drawing
        documents loop session app)
root=$(pwd)
# Branches count where the code decides: not the compiler's paths for an exception out of a
# call, nor those it proves are never taken.
mkdir -p "$build/coverage"
gcovr --root . --object-directory "$build" --filter "$root/($(IFS='|'; echo "${layers[*]}"))/" \
      --exclude-throw-branches --exclude-unreachable-branches -j "$jobs" \
      --json "$build/coverage/coverage.json" --html-details "$build/coverage/index.html"

# One line per layer: covered and all lines, covered and all branches.
printf '%-18s %24s %24s\n' layer lines branches
for layer in "${layers[@]}"; do
  gcovr --add-tracefile "$build/coverage/coverage.json" --filter "$root/$layer/" \
        --print-summary |
    awk -v layer="$layer" '
      function part() { return sprintf("%7s (%5s of %5s", $2, substr($3, 2), $6) }
      /^lines:/    { lines = part() }
      /^branches:/ { branches = part() }
      END          { printf "%-18s %24s %24s\n", layer, lines, branches }'
done
echo "File by file: $build/coverage/index.html"
