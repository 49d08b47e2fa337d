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

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a check every 0.1 s until it holds, for at most $1 seconds.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

unset QT_QPA_PLATFORM
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/x11_leaks.supp:print_suppressions=0"
mkdir -p "$work/docs" "$work/config"
docs="$work/docs"
echo '<b>bee</b>' >"$docs/b.htm"

# Only renames in the folder of the output are stopped. strace's pid is the one
# waited for; the window is found by its title alone, the
# only window on this server.
window() { xdotool search --all --onlyvisible --name '^Plaindoc v1.2/32-bit$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(window)" ]; }
ended() { [ -z "$(ps -o stat= -p "$pid" | grep -v Z)" ]; }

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
