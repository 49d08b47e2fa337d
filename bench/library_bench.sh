#!/usr/bin/env bash
# The library's benchmarks on the corpus (built when missing): the Python module
# against Debian's html2text (python_bench.py), then python3 -m plaindoc.dask on a
# local cluster of two workers against plaindoc-convert on the same tree, the
# corpus split into folders of 100 files (wall times, median of RUNS, and the
# summary of the last Dask run, whose MB/s leaves out the cluster's start).
# Usage: bench/library_bench.sh [RUNS] [CORPUS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
corpus=${2:-build/corpus}
tools/deps python3-html2text >&2
[ -d "$corpus" ] || bench/make-corpus.sh "$corpus" >&2
build=$PWD/build/release
cmake --preset release >/dev/null
cmake --build --preset release --target plaindoc-convert plaindoc_python >&2
convert=$build/cli/plaindoc-convert

PYTHONPATH=$build/python /usr/bin/python3 bench/python_bench.py "$corpus" "$convert" "$runs"

tree=$(mktemp -d)
trap 'rm -rf "$tree" "$tree.summary"' EXIT
n=0
for file in "$corpus"/*; do
  folder=$tree/$(printf 'd%03d' $((n / 100)))
  mkdir -p "$folder"
  cp "$file" "$folder/"
  n=$((n + 1))
done

if "$convert" --help | grep -q -- --recursive; then
  convert_tree() { "$convert" -r "$tree" >/dev/null; }
else
  convert_tree() { find "$tree" -name '*.htm*' -print0 | sort -z | xargs -0 "$convert" >/dev/null; }
fi
dask_tree() { PYTHONPATH=$build/python /usr/bin/python3 -m plaindoc.dask -j 2 "$tree" >"$tree.summary"; }

time_runs() {
  for _ in $(seq "$runs"); do
    find "$tree" -name '*.txt' -delete
    local start end
    start=$(date +%s%N)
    "$1"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done | sort -n | awk '{a[NR] = $1} END {printf "%.3f\n", a[int((NR + 1) / 2)] / 1000}'
}
plain=$(time_runs convert_tree)
dask=$(time_runs dask_tree)
echo "plaindoc-convert over the tree:  $plain s"
echo "python3 -m plaindoc.dask -j 2:   $dask s ($(awk "BEGIN {printf \"%.1f\", $dask / $plain}")x)"
echo "last Dask summary: $(cat "$tree.summary")"
