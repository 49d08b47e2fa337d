#!/bin/bash
# Times `plaindoc-convert -r` on trees one folder wide and 500, 1000 and 2600 folders
# deep, a small page in each: two builds interleaved, CPU time (user + system).
#   bench/deep-tree.sh OLD-plaindoc-convert NEW-plaindoc-convert [DEPTH...]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
depths=("${@:-500 1000 2600}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for depth in ${depths[*]}; do
  # Built level by level from the folder above: the path soon passes what one call takes.
  python3 - "$depth" <<'PY'
import os, sys
depth = int(sys.argv[1])
os.mkdir(f"t{depth}")
fd = os.open(f"t{depth}", os.O_RDONLY)
for _ in range(depth):
    page = os.open("a.htm", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
    os.write(page, b"<p>one level</p>")
    os.close(page)
    os.mkdir("d", dir_fd=fd)
    below = os.open("d", os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = below
PY
  for build in old new; do
    program=$old
    [ "$build" = new ] && program=$new
    # Past about 2,000 levels paths are too long to open: those files fail, status 1.
    { /usr/bin/time -f "$depth levels, $build: %U s user + %S s system (%e s wall)" \
      "$program" -r "t$depth" 2>&1 >/dev/null || true; } | tail -1
  done
done
