#!/usr/bin/env python3
"""What the Python module costs over the engine, and what forked workers cost.

Usage: PYTHONPATH=BUILD/python python3 bench/python_costs.py CORPUS [--engine-bench ENGINE_BENCH]
       [--rounds N] [--utf8]

- The module against the engine on the same documents in memory: CPU time of
  plaindoc.convert_bytes, of plaindoc.convert (a str in the UTF-8 mode) and of
  convert with newline="\\n", each a loop over the corpus, against engine_bench's
  BM_EngineCorpus (the engine alone, the same documents), rounds interleaved,
  medians printed.
- Forked workers: the CPU time per byte of a pool of one and of two forked
  workers (multiprocessing, each converting every second document of the corpus
  loaded before the fork, in a loop of its own), against the same loop in this
  process; and, as a control, the same three runs of zlib.crc32 repeated over
  each document, which is no code of ours.
"""

import argparse
import multiprocessing
import os
import pathlib
import re
import statistics
import subprocess
import time
import zlib

import plaindoc

DOCUMENTS = []  # loaded before any fork, so that the workers inherit them
UTF8 = False


def convert_share(share):
    """CPU seconds of this process converting DOCUMENTS[share::shares]."""
    start, shares = share
    started = time.process_time()
    for html in DOCUMENTS[start::shares]:
        plaindoc.convert(html, 79, UTF8)
    return time.process_time() - started


def crc_share(share):
    start, shares = share
    started = time.process_time()
    for html in DOCUMENTS[start::shares]:
        for _ in range(40):
            zlib.crc32(html)
    return time.process_time() - started


def in_pool(work, workers):
    """CPU seconds the workers spent, all together, on the whole corpus."""
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        return sum(pool.map(work, [(i, workers) for i in range(workers)]))


def loop_cpu(call):
    started = time.process_time()
    for html in DOCUMENTS:
        call(html)
    return time.process_time() - started


def engine_cpu(engine_bench, corpus, utf8):
    """The engine's time over the corpus, BM_EngineCorpus's CPU time, in seconds."""
    done = subprocess.run(
        [engine_bench, f"--benchmark_filter=BM_EngineCorpus/utf8:{int(utf8)}$",
         "--benchmark_min_time=0.5"],
        capture_output=True, text=True, check=True, env={**os.environ, "PLAINDOC_CORPUS": corpus})
    line = next(l for l in done.stdout.splitlines() if l.startswith("BM_EngineCorpus"))
    cpu = re.findall(r"([\d.]+) ms", line)[1]
    return float(cpu) / 1e3


def main():
    global UTF8
    parser = argparse.ArgumentParser()
    parser.add_argument("corpus")
    parser.add_argument("--engine-bench")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--utf8", action="store_true")
    args = parser.parse_args()
    UTF8 = args.utf8
    files = sorted(p for p in pathlib.Path(args.corpus).iterdir() if p.is_file())
    DOCUMENTS.extend(p.read_bytes() for p in files)
    DOCUMENTS[:] = [d for d in DOCUMENTS if len(d) <= (plaindoc.LARGEST_UTF8_INPUT if UTF8
                                                          else plaindoc.LARGEST_INPUT)]
    size = sum(map(len, DOCUMENTS))
    mode = "UTF-8" if UTF8 else "8-bit"
    print(f"{len(DOCUMENTS)} files, {size / 1e6:.1f} MB, the {mode} mode, {args.rounds} rounds\n")

    runs = {
        "convert_bytes": lambda h: plaindoc.convert_bytes(h, 79, UTF8),
        "convert": lambda h: plaindoc.convert(h, 79, UTF8),
        'convert, newline="\\n"': lambda h: plaindoc.convert(h, 79, UTF8, newline="\n"),
    }
    times = {name: [] for name in runs}
    engine = []
    for _ in range(args.rounds):
        if args.engine_bench:
            engine.append(engine_cpu(args.engine_bench, args.corpus, UTF8))
        for name, call in runs.items():
            times[name].append(loop_cpu(call))
    base = statistics.median(engine) if engine else None
    print("| what | CPU | per byte | against the engine alone |")
    print("|---|---|---|---|")
    if base:
        print(f"| the engine alone (engine_bench) | {base * 1e3:.1f} ms | "
              f"{base / size * 1e9:.2f} ns | 1 |")
    for name, values in times.items():
        t = statistics.median(values)
        against = f"{t / base:.3f}x" if base else ""
        print(f"| `{name}` | {t * 1e3:.1f} ms | {t / size * 1e9:.2f} ns | {against} |")

    print("\n| work | loop here | pool of one | pool of two | two against the loop |")
    print("|---|---|---|---|---|")
    for name, share in (("plaindoc.convert", convert_share), ("zlib.crc32 x40", crc_share)):
        loop, one, two = [], [], []
        for _ in range(args.rounds):
            loop.append(share((0, 1)))
            one.append(in_pool(share, 1))
            two.append(in_pool(share, 2))
        per = [statistics.median(v) / size * 1e9 for v in (loop, one, two)]
        print(f"| {name} | {per[0]:.2f} ns | {per[1]:.2f} ns | {per[2]:.2f} ns | "
              f"{per[2] / per[0]:.2f}x |")


if __name__ == "__main__":
    main()
