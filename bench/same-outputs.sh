#!/usr/bin/env bash
# Converts every file of a folder with two plaindoc-convert binaries, the same
# options for both, and names each file whose outputs differ; exits 1 if any do.
# Usage: bench/same-outputs.sh OLD-CONVERT NEW-CONVERT DIR [OPTION...]
set -uo pipefail
old="$1" new="$2" dir="$3"
shift 3
differ=0 total=0
for f in "$dir"/*.htm*; do
  total=$((total + 1))
  if ! cmp -s <("$old" "$@" --stdout "$f" 2>&1) <("$new" "$@" --stdout "$f" 2>&1); then
    echo "differs: $f"
    differ=$((differ + 1))
  fi
done
echo "$differ of $total files differ ($*)"
[ "$differ" -eq 0 ]
