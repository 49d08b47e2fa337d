#!/usr/bin/env bash
# The window's settings on a real X server, driven by keys: a settings file that
# cannot be written (a folder of its name) is reported at Alt+X and the window
# closes all the same; a saved folder that is gone (a disk unplugged) is reported
# at start-up, and Alt+X saves it back with every other setting as it was.
# Run under xvfb-run. Usage: settings_keys.sh PLAINDOC
set -euo pipefail
plaindoc=$(realpath "$1")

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
mkdir -p "$work/start" "$work/config/plaindoc"
ini="$work/config/plaindoc/Plaindoc.ini"

start() {
  (cd "$work/start" && exec env XDG_CONFIG_HOME="$work/config" "$plaindoc") &
  pid=$!
}
named() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1; }
main_window() { named '^Plaindoc v1.2/32-bit$'; }
# The main window and a message box over it share the title.
boxes() { xdotool search --all --onlyvisible --pid "$pid" --name '^Plaindoc v1.2/32-bit$' 2>/dev/null | wc -l; }
shown() { [ -n "$(main_window)" ]; }
box_shown() { [ "$(boxes)" -ge "$1" ]; }
ended() { [ -z "$(ps -o stat= -p "$pid" | grep -v Z)" ]; }
finish() {
  wait_for 30 ended || fail "$1"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "plaindoc ended with status $status"
}

# A folder where the file should be.
mkdir "$ini"
start
wait_for 60 shown || fail "the window did not appear"
timeout 10 xdotool windowfocus --sync "$(main_window)" || fail "no focus for the window"
xdotool key alt+x
wait_for 30 box_shown 2 || fail "Alt+X showed no message"
xdotool key Return
finish "the window stayed open after the message that the settings cannot be written"
[ -d "$ini" ] || fail "the folder at the settings file's name was replaced"
rmdir "$ini"

# A saved folder that is gone.
printf '[Plaindoc32]\nOutputFileType=text\nOutputLineLength=100\nWorkingDirectory=/media/gone/docs\nFileMask=1\nFontName=DejaVu Serif\nFontSize=11\nFontStyle=6\n' >"$ini"
start
wait_for 60 box_shown 1 || fail "no message for the missing folder"
xdotool key Return
wait_for 30 shown || fail "the window did not appear"
timeout 10 xdotool windowfocus --sync "$(main_window)" || fail "no focus for the window"
xdotool key alt+x
finish "Alt+X did not close the window"
for key in OutputFileType=text OutputLineLength=100 WorkingDirectory=/media/gone/docs FileMask=1 \
  "FontName=DejaVu Serif" FontSize=11 FontStyle=6; do
  grep -qx "$key" "$ini" || fail "$key was not kept: $(cat "$ini")"
done
echo "On a real X server: unwritable settings told and the window closed; a missing folder kept with the rest"
