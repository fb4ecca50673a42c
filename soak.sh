#!/usr/bin/env bash
# Random editing sessions under AddressSanitizer and UndefinedBehaviorSanitizer, each in a
# folder of odd files (damaged, cut-off and missing pages and pictures). A failing session
# prints its seed and script and keeps its folder under build-sanitize/soak.
#   ./soak.sh SESSIONS [FIRST_SEED]      ./soak.sh 1 SEED replays one session
set -euo pipefail
sessions=${1:?"usage: ./soak.sh SESSIONS [FIRST_SEED]"}
first_seed=${2:-1}
cd "$(dirname "$0")"
source tools/ensure_packages.sh
pagedit_ensure_packages

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPAGEDIT_SANITIZE=ON -DPAGEDIT_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$(nproc)" --target pagedit pagedit_soak
export UBSAN_OPTIONS=print_stacktrace=1
exec ./build-sanitize/pagedit_soak --pagedit build-sanitize/pagedit --work build-sanitize/soak \
     --sessions "$sessions" --first-seed "$first_seed"
