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

# shellcheck source=desktop_lib.sh
. "$(dirname "$(realpath "$0")")/desktop_lib.sh"

mkdir -p "$work/docs" "$work/expected" "$work/config"
cp "$@" "$work/docs/"
cp "$@" "$work/expected/"
"$convert" "$work"/expected/*.html
docs=$(cd "$work/docs" && pwd -P)

(cd "$docs" && exec env XDG_CONFIG_HOME="$work/config" "$plaindoc") &
pid=$!

window() { titled_windows --pid "$pid" | head -n 1; }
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
wait_for 30 ended || fail "Esc did not close the window"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "plaindoc ended with status $status"
grep -qx "WorkingDirectory=$docs" "$work/config/plaindoc/Plaindoc.ini" ||
  fail "the settings were not saved: $(cat "$work/config/plaindoc/Plaindoc.ini" 2>&1)"
echo "Ctrl+A, Enter and Esc on a real X server: ${#pages[@]} files converted, settings saved"
