#!/usr/bin/env bash
# The installed bash completion of plaindoc-convert offers every option that
# --help lists, the files that the mask names (letter case ignored) and folders,
# and nothing after an option that takes a number.
# Usage: bash_completion.sh COMPLETION-FILE PLAINDOC-CONVERT
set -euo pipefail
completion=$(realpath "$1")
convert=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p docs/sub 'two words'
touch docs/a.htm docs/B.HTML docs/c.txt docs/d.shtml docs/sub/e.htm index.html notes.txt

set +eu  # bash-completion's functions are not written for -e and -u
source /usr/share/bash-completion/bash_completion
source "$completion"

failed=0
# Completes LINE (words split at spaces, a trailing space starting a new word)
# and compares the offers, sorted, with the rest of the arguments.
expect() {
  local line=$1
  shift
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _plaindoc_convert plaindoc-convert "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}" 2>/dev/null
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ $# -eq 0 ] && want=$(printf '\n' | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "'$line' offers: $got"
    echo "${line//?/ }  instead of: $want"
    failed=1
  fi
}

expect "plaindoc-convert " docs index.html 'two words'
expect "plaindoc-convert docs/" docs/a.htm docs/B.HTML docs/d.shtml docs/sub
expect "plaindoc-convert -r --mask '*.TXT' docs/" docs/c.txt docs/sub
expect "plaindoc-convert --mask=*.txt -r " docs notes.txt 'two words'
expect "plaindoc-convert -w "
expect "plaindoc-convert --jobs "

# Every option of --help is offered.
expect_all=$(printf '%s\n' $(
  COMP_LINE="plaindoc-convert -"
  COMP_WORDS=(plaindoc-convert -)
  COMP_CWORD=1
  COMP_POINT=18
  COMPREPLY=()
  _plaindoc_convert plaindoc-convert - plaindoc-convert 2>/dev/null
  echo "${COMPREPLY[@]}"
))
for option in $("$convert" --help | grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u); do
  if ! grep -qxF -- "$option" <<<"$expect_all"; then
    echo "the completion does not offer $option"
    failed=1
  fi
done
exit "$failed"
