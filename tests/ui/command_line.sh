#!/usr/bin/env bash
# plaindoc's own arguments and its start without a display: --help and --version
# print and end without a window; no display, or one that cannot be reached, is
# told in one line with status 1 (not Qt's abort).
# Usage: command_line.sh PLAINDOC VERSION
set -uo pipefail
plaindoc=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$plaindoc" --help) ||
  fail "--help ended with status $?"
[[ $help == "Usage: plaindoc "* && $help == *--version* ]] || fail "--help printed: $help"
out=$(env -u DISPLAY "$plaindoc" --version) || fail "--version ended with status $?"
[ "$out" = "plaindoc $version" ] || fail "--version printed: $out"

check_one_line() {  # STATUS OUTPUT EXPECTED-START
  [ "$1" -eq 1 ] || fail "status $1 instead of 1: $2"
  [[ $2 == "$3"* && $2 != *$'\n'* ]] || fail "not one line beginning '$3': $2"
}
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$plaindoc" 2>&1)
check_one_line $? "$out" "plaindoc: no display"
out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 "$plaindoc" 2>&1)
check_one_line $? "$out" "plaindoc: cannot open the window: "
echo "--help, --version and no display as expected"
