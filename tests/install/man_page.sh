#!/usr/bin/env bash
# A manual page is one that man shows without a warning and whose NAME line the
# man index (whatis, apropos) can read.
# Usage: man_page.sh NAME.1.gz
set -euo pipefail
page=$1
name=$(basename "$page" .1.gz)

warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man warns about $page:"
  echo "$warnings"
  exit 1
fi
lexgrog "$page" | grep -qF "\"$name - " || {
  echo "the NAME section of $page cannot be read by the man index"
  lexgrog "$page" || true
  exit 1
}
