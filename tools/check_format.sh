#!/usr/bin/env bash
# Every C++ source of the tree as .clang-format writes it: lists the files that differ and
# fails. ./test.sh runs it; `clang-format-14 -i FILE` writes a file so.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure_packages.sh
pagedit_ensure_packages "${pagedit_tidy_packages[@]}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
unformatted=()
for source in "${sources[@]}"; do
  clang-format-14 --dry-run --Werror "$source" >/dev/null 2>&1 || unformatted+=("$source")
done
if ((${#unformatted[@]})); then
  printf 'clang-format: not as .clang-format writes it: %s\n' "${unformatted[@]}"
  exit 1
fi
echo "clang-format: ${#sources[@]} files as .clang-format writes them"
