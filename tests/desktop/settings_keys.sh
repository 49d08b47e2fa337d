#!/usr/bin/env bash
# The window's settings on a real X server, driven by keys: a settings file that
# cannot be written (a folder of its name) is reported at Alt+X and the window
# closes all the same; a saved folder that is gone (a disk unplugged) is reported
# at start-up, and Alt+X saves it back with every other setting as it was.
# Run under xvfb-run. Usage: settings_keys.sh PLAINDOC
set -euo pipefail
plaindoc=$(realpath "$1")

# shellcheck source=desktop_lib.sh
. "$(dirname "$(realpath "$0")")/desktop_lib.sh"
mkdir -p "$work/start" "$work/config/plaindoc"
ini="$work/config/plaindoc/Plaindoc.ini"

start() {
  (cd "$work/start" && exec env XDG_CONFIG_HOME="$work/config" "$plaindoc") &
  pid=$!
}
main_window() { titled_windows --pid "$pid" | head -n 1; }
# The main window and a message box over it share the title.
boxes() { titled_windows --pid "$pid" | wc -l; }
shown() { [ -n "$(main_window)" ]; }
box_shown() { [ "$(boxes)" -ge "$1" ]; }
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
