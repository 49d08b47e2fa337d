#!/usr/bin/env bash
# Counts the instructions of the engine's scan alone (ScanDocument and what it
# calls) over one pass of a folder of HTML files, in one mode, with callgrind:
# repeatable on a shared machine, where times are not.
# Usage: bench/engine-instructions.sh ENGINE_BENCH DIR 0|1|2 [CALLGRIND-OUT]
#   0 is the 8-bit mode, 1 the UTF-8 mode, 2 the UTF-8 mode writing the main
#   content only (--main-content). A sample of the corpus, every ninth
#   file, keeps a run near a minute:
#   mkdir s && ls corpus/*.htm* | awk 'NR % 9 == 0' | xargs cp -t s
set -euo pipefail
bench="$1" dir="$2" mode="$3"
out="${4:-$(mktemp /tmp/callgrind.XXXXXX)}"
PLAINDOC_CORPUS="$dir" valgrind --tool=callgrind --callgrind-out-file="$out" \
  --toggle-collect='plaindoc::Converter::ScanDocument(int)' \
  "$bench" --benchmark_filter="BM_EngineCorpus/utf8:$mode\$" \
  --benchmark_min_time=0.000001 >/dev/null 2>&1
# awk reads to the end: leaving early would end callgrind_annotate by SIGPIPE,
# which pipefail turns into the script's failure.
total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ && !done {gsub(",", "", $1); print $1; done = 1}')
echo "mode $mode: $total instructions ($out)"
