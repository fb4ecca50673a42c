#!/usr/bin/env bash
# Builds pagedit and runs every test, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   ./test.sh           the whole suite (.ci/run runs it)
#   ./test.sh --quick   the unit tests and the scenarios of the release build only, for the
#                       loop of editing, building and testing
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  "") quick=false ;;
  --quick) quick=true ;;
  *) echo "usage: ./test.sh [--quick]" >&2; exit 64 ;;
esac
source tools/ensure_packages.sh
jobs=${PAGEDIT_JOBS:-$(nproc)}

if $quick; then
  pagedit_ensure_packages
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs" --target pagedit pagedit_tests
  exec ctest --test-dir build --output-on-failure -j "$jobs" -L '^(unit|scenario)$'
fi

pagedit_ensure_packages "${pagedit_display_packages[@]}" "${pagedit_tidy_packages[@]}" \
  "${pagedit_desktop_packages[@]}" "${pagedit_package_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# clang-tidy's checks (.clang-tidy) over the program's sources, with this build's commands, and
# every source as .clang-format writes it.
tools/clang_tidy.sh build
tools/check_format.sh
# The window tests that need a real X display, one at a time: under a window manager, and the
# window's place on a display that none runs.
tools/on_x_display.sh --window-manager ctest --test-dir build --output-on-failure -R 'Window|FullScreen'
tools/on_x_display.sh ctest --test-dir build --output-on-failure -R '^FullScreen'

# run.sh runs the editor in the caller's directory and hands it every argument.
scratch=$(mktemp -d)
printf 'passes 2\nscreenshot look.png\n' > "$scratch/look.script"
project=$(pwd)
(cd "$scratch" && "$project/run.sh" --script look.script 2>/dev/null)
test -s "$scratch/look.png" || { echo "run.sh: no screenshot in the caller's directory"; exit 1; }
rm -rf "$scratch"

# The Debian package: built, listed, unpacked into a scratch root and run from there.
tools/check_package.sh

# The browser version, built by emscripten and tested in chromium against the same input in
# script mode.
tests/browser/run.sh

# The benchmarks stay buildable and runnable; their figures are read by hand, not judged here.
SDL_VIDEODRIVER=offscreen ./build/pagedit_bench --benchmark_min_time=0.01 >/dev/null

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPAGEDIT_SANITIZE=ON -DPAGEDIT_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1
# Among these, the soak tests: a few random sessions under the sanitizers (./soak.sh for more).
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E '^Window'
# The system's GL drivers, loaded and unloaded by SDL, keep strings that the leak checker
# cannot attribute; the window tests run without it.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -R '^Window'

# The fuzz targets of the screen file loader, the bitmap reader and the script parser, 10 s
# each, so that they keep building and running; ./fuzz.sh SECONDS for a longer run.
./fuzz.sh 10
