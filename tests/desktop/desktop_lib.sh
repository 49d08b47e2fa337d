# What every desktop test starts with; sourced, not run. Gives a temporary
# folder $work, removed at the end with the window $pid still running, and the
# helpers to wait for the window and to fail with a message.
# shellcheck shell=bash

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

# The window on the X server named by DISPLAY, whatever the test runner chose.
unset QT_QPA_PLATFORM
# In a sanitizer build, what the X platform's libraries keep is no leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/x11_leaks.supp:print_suppressions=0"

# The visible windows with the program's title (the main window and any message
# box over it share it); further xdotool search options narrow them, e.g. --pid.
titled_windows() { xdotool search --all --onlyvisible "$@" --name '^Plaindoc v1.2/32-bit$' 2>/dev/null; }
# Ended, or a zombie that only waits to be reaped.
ended() { [ -z "$(ps -o stat= -p "$pid" | grep -v Z)" ]; }
