#!/usr/bin/env bash
# What a start of plaindoc-convert costs by how it is linked: only the C++ runtime
# linked in, and fully dynamic, each stripped as the package ships
# it, timed by hyperfine without a shell over a one-line file.
# Usage: bench/startup.sh [RUNS]   (default 1000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000}
"$root/tools/deps" >&2
"$root/tools/deps" hyperfine >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<p>One line.\n' >"$work/one.html"
commands=()
for linking in runtime dynamic; do
  build=$root/build/startup-$linking
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAINDOC_BUILD_GUI=OFF \
    -DPLAINDOC_BUILD_TESTS=OFF -DPLAINDOC_CONVERT_LINKING="$linking" >/dev/null
  cmake --build "$build" --target plaindoc-convert >/dev/null
  strip -o "$work/$linking" "$build/cli/plaindoc-convert"
  echo "$linking: $(stat -c %s "$work/$linking") bytes, $(ldd "$work/$linking" 2>&1 | grep -c '=>') shared libraries"
  commands+=(-n "$linking" "$work/$linking $work/one.html")
done
hyperfine -N --runs "$runs" --warmup 50 --export-json "$work/startup.json" "${commands[@]}"
# Medians resist the outliers of a shared machine better than means.
python3 - "$work/startup.json" <<'PYTHON'
import json, sys
print("| linking | median | min | user + system (mean) |")
print("|---|---|---|---|")
for r in json.load(open(sys.argv[1]))["results"]:
    print(f"| {r['command']} | {r['median'] * 1000:.2f} ms | {r['min'] * 1000:.2f} ms "
          f"| {(r['user'] + r['system']) * 1000:.2f} ms |")
PYTHON
