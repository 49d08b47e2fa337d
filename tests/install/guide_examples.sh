#!/usr/bin/env bash
# The user guide's examples are true: each "Source: |" block of PLAINDOC.TXT,
# converted by plaindoc-convert at the examples' line length of 40, gives
# exactly the lines of the "Result: |" block below it. Each line of a block is
# what follows its bar.
# Usage: guide_examples.sh PLAINDOC.TXT PLAINDOC-CONVERT
set -euo pipefail
guide=$1
convert=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Split the guide into numbered example files: N.source and N.result.
tr -d '\r' <"$guide" | awk -v dir="$work" '
  /^ *Source: \|/ { n++; file = dir "/" n ".source"; sub(/^ *Source: \|/, ""); print > file; next }
  /^ *Result: \|/ { file = dir "/" n ".result"; sub(/^ *Result: \|/, ""); print > file; next }
  file != "" && /^ +\|/ { sub(/^ +\|/, ""); print > file; next }
  { file = "" }
'

count=0
failed=0
for source in "$work"/*.source; do
  [ -e "$source" ] || break
  result=${source%.source}.result
  count=$((count + 1))
  if [ ! -e "$result" ]; then
    echo "Example without a Result block:"
    cat "$source"
    failed=1
    continue
  fi
  # The source lines are joined by line breaks, with none after the last.
  printf '%s' "$(cat "$source")" | "$convert" -w 40 - | tr -d '\r' >"$work/actual"
  if ! diff -u --label expected --label actual "$result" "$work/actual"; then
    echo "for the source:"
    cat "$source"
    failed=1
  fi
done

if [ "$count" -eq 0 ]; then
  echo "No examples found in $guide"
  exit 1
fi
exit "$failed"
