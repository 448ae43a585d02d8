#!/usr/bin/env bash
# The format check itself, on small trees of its own: a formatted tree passes, a file off the style fails it
# and is named, and a tree with no sources fails (a check that finds nothing to check must not pass).
# Usage: check_format_test.sh PATH_TO_CHECK_FORMAT SOURCE_ROOT
set -euo pipefail
check=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -p "$work/tree/core"
cp "$root/.clang-format" "$work/tree/"
printf 'int Add(int a, int b) { return a + b; }\n' >"$work/tree/core/good.cpp"

if ! out=$("$check" "$work/tree" 2>&1); then
  echo "FAIL: a formatted tree was refused: $out"
  failures=$((failures + 1))
fi

printf 'int  Add( int a,int b ){return a+b;}\n' >"$work/tree/core/bad.cpp"
if out=$("$check" "$work/tree" 2>&1); then
  echo "FAIL: a file off the style passed"
  failures=$((failures + 1))
elif [[ "$out" != *"core/bad.cpp"* || "$out" == *"core/good.cpp"* ]]; then
  echo "FAIL: the report does not name exactly the file off the style: $out"
  failures=$((failures + 1))
fi

mkdir -p "$work/empty"
cp "$root/.clang-format" "$work/empty/"
if "$check" "$work/empty" >/dev/null 2>&1; then
  echo "FAIL: a tree without sources passed"
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "check-format: all cases pass"
exit $failures
