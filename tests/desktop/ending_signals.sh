#!/usr/bin/env bash
# Every signal that ends the window, met in the middle of a run on a real X server:
# strace stops the rename that would put a new output over the old one and delivers
# the signal there instead, when the new file stands under its hidden name. The
# window ends with 128 + the signal's number, the hidden file goes and the old
# output stays whole. Run under xvfb-run. Usage: ending_signals.sh PLAINDOC
# Exits 77 (skipped) where there is no strace or it may not trace.
set -euo pipefail
plaindoc=$(realpath "$1")
strace=/usr/bin/strace
[ -x "$strace" ] && "$strace" -qq -o /dev/null true 2>/dev/null || {
  echo "SKIP: no strace that may trace here"
  exit 77
}

# shellcheck source=desktop_lib.sh
. "$(dirname "$(realpath "$0")")/desktop_lib.sh"
mkdir -p "$work/docs" "$work/config"
docs="$work/docs"
echo '<b>bee</b>' >"$docs/b.htm"

# Only renames in the folder of the output are stopped. strace's pid is the one
# waited for; the window is found by its title alone, the
# only window on this server.
window() { titled_windows | head -n 1; }
shown() { [ -n "$(window)" ]; }

renames=rename,renameat,renameat2
for signal in HUP QUIT PIPE INT TERM; do
  number=$(kill -l "$signal")
  printf 'the output of an earlier run\n' >"$docs/b.txt"
  # The window opens with b.htm selected, ready for Enter.
  (cd "$docs" && exec env XDG_CONFIG_HOME="$work/config" "$strace" -f -qq -o /dev/null \
    -P "$docs" -e trace="$renames" -e inject="$renames:error=EIO:signal=SIG$signal" \
    "$plaindoc" b.htm) &
  pid=$!
  wait_for 60 shown || fail "SIG$signal: the window did not appear"
  timeout 10 xdotool windowfocus --sync "$(window)" || fail "SIG$signal: no focus for the window"
  xdotool key Return
  wait_for 30 ended || fail "SIG$signal: Enter did not reach the rename, or the window did not end"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq $((128 + number)) ] || fail "SIG$signal: status $status, not $((128 + number))"
  left=$(find "$docs" -name '.*' -type f)
  [ -z "$left" ] || fail "SIG$signal left $left"
  [ "$(cat "$docs/b.txt")" = "the output of an earlier run" ] || fail "SIG$signal: b.txt changed"
done
echo "SIGHUP, SIGQUIT, SIGPIPE, SIGINT and SIGTERM at the rename: no hidden file, old output whole"
