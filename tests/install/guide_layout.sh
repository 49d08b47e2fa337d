#!/usr/bin/env bash
# PLAINDOC.TXT reads cleanly: plain ASCII, every line ends with CR LF and is at
# most 79 characters long, and no line ends in a space or holds only spaces.
# Such lines come from white space between tags in docs/plaindoc.html.
# Usage: guide_layout.sh PLAINDOC.TXT
set -euo pipefail
guide=$1

LC_ALL=C awk '
  !/\r$/             { printf "line %d does not end with CR LF\n", NR; bad = 1 }
  { sub(/\r$/, "") }
  /[^ -~]/           { printf "line %d holds a byte that is not printable ASCII\n", NR; bad = 1 }
  length($0) > 79    { printf "line %d is longer than 79 characters\n", NR; bad = 1 }
  / $/ && !/^ +$/    { printf "line %d ends in a space: [%s]\n", NR, $0; bad = 1 }
  /^ +$/             { printf "line %d holds only spaces\n", NR; bad = 1 }
  END                { if (NR < 100) { print "the guide is cut short"; bad = 1 } exit bad }
' "$guide"
