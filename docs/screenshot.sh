#!/usr/bin/env bash
# Makes the guide's picture docs/plaindoc-window.png: the window on a real X server
# (xvfb-run) after Ctrl+A and Enter converted the samples, as a new user first
# meets it. Needs xvfb, xdotool and xwd (x11-apps).
# Usage: docs/screenshot.sh [PLAINDOC] [OUTPUT.png]   (default build/run/ui/plaindoc)
set -euo pipefail
cd "$(dirname "$0")/.."
plaindoc=$(realpath "${1:-build/run/ui/plaindoc}")
output=$(realpath "${2:-docs/plaindoc-window.png}")
work=$(mktemp -d)
# A short path of its own, since the window shows every folder above the samples.
demo=/tmp/plaindoc-guide
[ ! -e "$demo" ] || { echo "screenshot: $demo is in the way" >&2; exit 1; }
trap 'rm -rf "$work" "$demo"' EXIT
mkdir "$demo"
cp -r samples "$demo/samples"

export plaindoc work demo output
xvfb-run -a -s "-screen 0 800x600x24" bash -euo pipefail -c '
  unset QT_QPA_PLATFORM
  XDG_CONFIG_HOME="$work/config" "$plaindoc" "$demo/samples" &
  pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^Plaindoc" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  xdotool key --delay 100 ctrl+a Return
  sleep 2
  xwd -silent -id "$window" >"$work/window.xwd"
  kill "$pid"
'
/usr/bin/python3 - "$work/window.xwd" "$output" <<'PYTHON'
"""An X window dump of 24-bit colour in 32-bit pixels, as a PNG file."""
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
if bits_per_pixel != 32:
    sys.exit(f"screenshot: {bits_per_pixel} bits per pixel; 32 expected")
pixels = data[header_size + 12 * colours:]
rows = []
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
    rgb = bytearray()
    for x in range(0, 4 * width, 4):
        b, g, r = (line[x], line[x + 1], line[x + 2]) if byte_order == 0 else (
            line[x + 3], line[x + 2], line[x + 1])
        rgb += bytes((r, g, b))
    rows.append(b"\0" + bytes(rgb))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


with open(sys.argv[2], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n")
    png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    png.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
    png.write(chunk(b"IEND", b""))
PYTHON
echo "$output"
