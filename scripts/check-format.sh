#!/usr/bin/env bash
# Fails when a C++ source does not follow the tree's .clang-format, naming each file and the first lines
# clang-format would change. The files are found with find (build trees and hidden folders skipped), so the
# check needs no git; finding no file at all is a failure, not a pass.
# Usage: check-format.sh [SOURCE_ROOT]     (clang-format 14, as Debian 12 ships it)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
[[ -f .clang-format ]] || { echo "check-format: no .clang-format in $(pwd)" >&2; exit 2; }

mapfile -t files < <(find . -mindepth 1 -type d \( -name build -o -name 'build-*' -o -name 'build_*' -o -name '.*' \) -prune \
  -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-format: no sources found below $(pwd); nothing was checked" >&2
  exit 1
fi

status=0
for file in "${files[@]}"; do
  if ! diff -u "$file" <("$format" --style=file "$file") >/tmp/check-format.$$ 2>&1; then
    echo "not formatted: $file (clang-format -i $file)"
    sed -n '3,12p' /tmp/check-format.$$
    status=1
  fi
done
rm -f /tmp/check-format.$$
exit $status
