#!/usr/bin/env bash
# Builds the fuzz targets of the screen file loader (as it is, and grown into long files), the
# bitmap reader, the script parser and the way in of decoded pictures (headers, the Exif
# orientation of JPEGs and PNGs, pixels) with
# clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for the given number of seconds (60 unless told),
# starting from its seed corpus in fuzz/corpus and with its dictionary fuzz/TARGET.dict if any.
#   ./fuzz.sh [SECONDS]
# What a run finds goes to build-fuzz/corpus, a failing input to build-fuzz/crash-*; a failure
# ends the script with libFuzzer's exit code.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure_packages.sh
pagedit_ensure_packages "${pagedit_fuzz_packages[@]}"
seconds=${1:-60}

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

for target in load_screen load_long_screen draw_bmp_file parse_script map_picture read_picture_header \
    read_exif; do
  mkdir -p "build-fuzz/corpus/$target"
  log="build-fuzz/fuzz_$target.log"
  dictionary=()
  if [[ -f "fuzz/$target.dict" ]]; then dictionary=(-dict="fuzz/$target.dict"); fi
  echo "fuzz_$target: $seconds s"
  if ! "./build-fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "${dictionary[@]}" \
      -artifact_prefix=build-fuzz/ "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  grep -E '^(Done|stat::(new_units_added|peak_rss_mb))' "$log"
done
