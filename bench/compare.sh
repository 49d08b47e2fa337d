#!/usr/bin/env bash
# Times plaindoc-convert, the window (headless), the floor program and three peer
# converters side by side on a corpus of real documentation, with hyperfine, and
# prints medians and ratios. Installs what it needs when missing.
# Usage: bench/compare.sh [RUNS]   (default 5 runs per command)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="$root/build/bench"
corpus="$root/build/corpus"
results="$root/build/bench-results"

tools=(hyperfine elinks w3m lynx time)
"$root/tools/deps" "${tools[@]}"
"$root/tools/deps"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAINDOC_BUILD_BENCH=ON \
  -DPLAINDOC_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target plaindoc-convert plaindoc-floor window_bench engine_bench >/dev/null
[ -d "$corpus" ] || "$root/bench/make-corpus.sh" "$corpus"
mkdir -p "$results"

convert="$build/cli/plaindoc-convert"
floor="$build/bench/plaindoc-floor"
window="$build/bench/window_bench"
cd "$corpus"
clean='rm -f -- *.txt'
# Every command gets the same list of files; outputs are removed before each run,
# since rewriting a file costs more than writing a new one.
echo "Corpus: $(ls -- *.htm* | wc -l) files, $(cat -- *.htm* | wc -c) bytes"

hyperfine --runs "$runs" --warmup 1 --prepare "$clean" --export-json "$results/one-process.json" \
  -n plaindoc-convert "$convert *.htm*" \
  -n floor "$floor *.htm*" \
  -n window "QT_QPA_PLATFORM=offscreen $window $corpus" \
  -n elinks "elinks -dump -dump-width 79 *.htm* >/dev/null" \
  -n w3m "w3m -dump -cols 79 *.htm* >/dev/null" \
  -n lynx "lynx -dump -width=79 *.htm* >/dev/null"

hyperfine --runs "$runs" --warmup 1 --prepare "$clean" --export-json "$results/per-file.json" \
  -n plaindoc-convert "ls *.htm* | xargs -n1 $convert" \
  -n floor "ls *.htm* | xargs -n1 $floor"

python3 - "$results" <<'PY'
import json, sys
results = sys.argv[1]
def medians(name):
    with open(f"{results}/{name}.json") as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}
one, per = medians("one-process"), medians("per-file")
print("\nAll files in one process (median seconds, and ratio to plaindoc-convert):")
for k, v in one.items():
    print(f"  {k:18s} {v:8.3f}  {v / one['plaindoc-convert']:6.2f}x")
fastest_peer = min(one[p] for p in ("elinks", "w3m", "lynx"))
print(f"\nplaindoc-convert / floor:          {one['plaindoc-convert'] / one['floor']:.2f}  (target <= 1.5)")
print(f"fastest peer / plaindoc-convert:   {fastest_peer / one['plaindoc-convert']:.1f}  (target >= 10)")
print(f"window / plaindoc-convert:         {one['window'] / one['plaindoc-convert']:.2f}  (target <= 2)")
print(f"one process per file, plaindoc / floor: {per['plaindoc-convert'] / per['floor']:.2f}  (target <= 1.2)")
PY

rm -f -- *.txt
/usr/bin/time -f "Peak memory of plaindoc-convert over the corpus: %M KB" "$convert" *.htm*
rm -f -- *.txt
echo
PLAINDOC_CORPUS="$corpus" "$build/bench/engine_bench" --benchmark_min_time=1 \
  --benchmark_filter='Corpus' 2>&1 | grep -E '^BM_'
