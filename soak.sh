#!/usr/bin/env bash
# Random editing sessions under AddressSanitizer and UndefinedBehaviorSanitizer, each in a
# folder of odd files (damaged, cut-off and missing pages and pictures), half of them with a page
# opened as `pagedit PAGE` opens it, held to every check of pagedit_soak (files, saved, history,
# endings) or to the ones named; files runs each session again killed at a random system call. A failing session prints its seed, the page it opened and what
# differed, and keeps its folder under build-sanitize/soak.
#   ./soak.sh SESSIONS [FIRST_SEED [CHECKS]]     ./soak.sh 1 SEED history replays one session's check
set -euo pipefail
sessions=${1:?"usage: ./soak.sh SESSIONS [FIRST_SEED [CHECKS]]"}
first_seed=${2:-1}
checks=${3:-files,saved,history,endings}
cd "$(dirname "$0")"
source tools/ensure_packages.sh
# strace, for the sessions killed at a random system call.
pagedit_ensure_packages strace

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPAGEDIT_SANITIZE=ON -DPAGEDIT_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$(nproc)" --target pagedit pagedit_soak
export UBSAN_OPTIONS=print_stacktrace=1
exec ./build-sanitize/pagedit_soak --pagedit build-sanitize/pagedit --work build-sanitize/soak \
     --sessions "$sessions" --first-seed "$first_seed" --checks "$checks"
