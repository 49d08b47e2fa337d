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

# The window's run alone, as window_bench prints it: from Start to the end of the run.
# The first run warms up and is not counted.
: >"$results/window-run.txt"
for run in $(seq 0 "$runs"); do
  rm -f -- *.txt
  seconds=$(QT_QPA_PLATFORM=offscreen "$window" "$corpus" 2>/dev/null |
    sed -n 's/.* in \([0-9.]*\) s$/\1/p')
  [ "$run" -eq 0 ] || echo "$seconds" >>"$results/window-run.txt"
done

python3 - "$results" <<'PY'
import json, statistics, sys
results = sys.argv[1]
def medians(name):
    with open(f"{results}/{name}.json") as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}
one, per = medians("one-process"), medians("per-file")
with open(f"{results}/window-run.txt") as f:
    window_run = statistics.median(float(line) for line in f if line.strip())
print("\nAll files in one process (median seconds, and ratio to plaindoc-convert):")
for k, v in one.items():
    print(f"  {k:18s} {v:8.3f}  {v / one['plaindoc-convert']:6.2f}x")
fastest_peer = min(one[p] for p in ("elinks", "w3m", "lynx"))
print(f"\nplaindoc-convert / floor:          {one['plaindoc-convert'] / one['floor']:.2f}  (target <= 1.5)")
print(f"fastest peer / plaindoc-convert:   {fastest_peer / one['plaindoc-convert']:.1f}  (target >= 10)")
print(f"window's run / plaindoc-convert:   {window_run / one['plaindoc-convert']:.2f}  (target <= 2; run {window_run:.3f} s)")
print(f"window process / plaindoc-convert: {one['window'] / one['plaindoc-convert']:.2f}  (Qt start-up and exit included)")
print(f"one process per file, plaindoc / floor: {per['plaindoc-convert'] / per['floor']:.2f}  (target <= 1.2)")
PY

rm -f -- *.txt
/usr/bin/time -f "Peak memory of plaindoc-convert over the corpus: %M KB" "$convert" *.htm*
rm -f -- *.txt
echo
# The engine in memory against the byte loop: medians of 7, the two interleaved.
PLAINDOC_CORPUS="$corpus" "$build/bench/engine_bench" --benchmark_filter='Corpus' \
  --benchmark_min_time=0.5 --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_out="$results/engine.json" \
  --benchmark_out_format=json >/dev/null 2>&1
python3 - "$results/engine.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    rate = {b["run_name"]: b["bytes_per_second"] for b in json.load(f)["benchmarks"]
            if b.get("aggregate_name") == "median"}
engine, loop = rate["BM_EngineCorpus/utf8:0"], rate["BM_ByteLoopCorpus"]
utf8 = rate["BM_EngineCorpus/utf8:1"]
print(f"Engine in memory: {engine / 1e6:.0f} MB/s, byte loop {loop / 1e6:.0f} MB/s: "
      f"{engine / loop:.2f} of the loop (target >= 0.33)")
print(f"UTF-8 mode in memory: {utf8 / 1e6:.0f} MB/s: {engine / utf8:.2f}x the 8-bit "
      f"mode's time (target <= 1.3)")
PY
