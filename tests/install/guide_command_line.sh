#!/usr/bin/env bash
# What PLAINDOC.TXT says of plaindoc-convert matches the program: it names every
# option that --help lists and no option that --help lacks, and it quotes, word for word, the error line for a
# missing file, the message for an output that cannot be created, and the
# message for a file larger than 409600 bytes.
# Usage: guide_command_line.sh PLAINDOC.TXT PLAINDOC-CONVERT
set -euo pipefail
guide=$1
convert=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The guide's lines without line ends and indentation.
tr -d '\r' <"$guide" | sed 's/^ *//' >"$work/guide"

failed=0
options=$("$convert" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || { echo "--help lists no options"; exit 1; }
for option in $options; do
  if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/guide"; then
    echo "the guide does not name the option $option"
    failed=1
  fi
done
# The guide's list of options: its items begin with "+ -".
described=$(grep -E '^\+ -' "$work/guide" | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$described" ] || { echo "the guide lists no options"; failed=1; }
for option in $described; do
  if ! grep -qxF -- "$option" <<<"$options"; then
    echo "the guide describes $option, which --help does not list"
    failed=1
  fi
done

quoted() {  # LINE: the guide holds LINE as a line of its own
  [ -n "$1" ] || { echo "the program printed no message"; failed=1; return; }
  if ! grep -qxF -- "$1" "$work/guide"; then
    echo "the guide does not quote: $1"
    failed=1
  fi
}
named() {  # TEXT: a line of the guide holds TEXT
  [ -n "$1" ] || { echo "the program printed no message"; failed=1; return; }
  if ! grep -qF -- "$1" "$work/guide"; then
    echo "the guide does not say: $1"
    failed=1
  fi
}

cd "$work"
status=0
"$convert" gone.htm 2>missing.err || status=$?
[ "$status" -eq 1 ] || { echo "a missing file gave exit status $status"; failed=1; }
quoted "$(cat missing.err)"

# An existing read-only file in the output's place; the path becomes PATH.
printf '<p>x' >ro.htm
printf 'old' >ro.txt
chmod a-w ro.txt
"$convert" ro.htm 2>ro.err || true
named "$(sed -e 's/^plaindoc-convert: ro\.htm: //' -e 's/ro\.txt/PATH/' ro.err)"

head -c 409601 /dev/zero | tr '\0' x >big.htm
"$convert" big.htm 2>big.err || true
sed -e 's/^plaindoc-convert: big\.htm: //' -e 's/ *$//' big.err >big.lines
[ "$(wc -l <big.lines)" -eq 2 ] || { echo "unexpected too-large message:"; cat big.err; failed=1; }
while IFS= read -r line; do quoted "$line"; done <big.lines

exit "$failed"
