#!/usr/bin/env bash
# The built window on a real X server, driven by keys only, as a new user meets it:
# no settings file; the window given the focus as a window manager gives it; Ctrl+A
# and Enter convert every listed file to the bytes plaindoc-convert makes; Esc
# closes the window and saves the settings. Run under xvfb-run.
# Usage: first_keys.sh PLAINDOC PLAINDOC-CONVERT PAGE.html...
set -euo pipefail
plaindoc=$(realpath "$1")
convert=$(realpath "$2")
shift 2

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

mkdir -p "$work/docs" "$work/expected" "$work/config"
cp "$@" "$work/docs/"
cp "$@" "$work/expected/"
"$convert" "$work"/expected/*.html
docs=$(cd "$work/docs" && pwd -P)

# The window on the X server named by DISPLAY, whatever the test runner chose.
unset QT_QPA_PLATFORM
# In a sanitizer build, what the X platform's libraries keep is no leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/x11_leaks.supp:print_suppressions=0"
(cd "$docs" && exec env XDG_CONFIG_HOME="$work/config" "$plaindoc") &
pid=$!

window() { xdotool search --all --onlyvisible --pid "$pid" --name '^Plaindoc v1.2/32-bit$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(window)" ]; }
wait_for 60 shown || fail "the window did not appear"
timeout 10 xdotool windowfocus --sync "$(window)" || fail "the window could not be given the focus"

xdotool key --delay 50 ctrl+a Return
converted() {
  for page in "$@"; do
    cmp -s "$work/expected/${page%.*}.txt" "$docs/${page%.*}.txt" || return 1
  done
}
pages=()
for page in "$@"; do pages+=("$(basename "$page")"); done
# The title is the program's own again once the run has ended.
wait_for 60 converted "${pages[@]}" && wait_for 30 shown || {
  ls -l "$docs" >&2
  fail "Ctrl+A and Enter did not convert every file as plaindoc-convert does"
}

xdotool key Escape
# Ended, or a zombie that only waits to be reaped.
ended() { [ -z "$(ps -o stat= -p "$pid" | grep -v Z)" ]; }
wait_for 30 ended || fail "Esc did not close the window"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "plaindoc ended with status $status"
grep -qx "WorkingDirectory=$docs" "$work/config/plaindoc/Plaindoc.ini" ||
  fail "the settings were not saved: $(cat "$work/config/plaindoc/Plaindoc.ini" 2>&1)"
echo "Ctrl+A, Enter and Esc on a real X server: ${#pages[@]} files converted, settings saved"
