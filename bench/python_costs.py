#!/usr/bin/env python3
"""What the Python module's calls cost, and what forked workers cost.

Usage: PYTHONPATH=BUILD/python python3 bench/python_costs.py CORPUS [--rounds N] [--utf8]

- CPU time per byte of plaindoc.convert_bytes, plaindoc.convert (a str in the
  UTF-8 mode) and convert with newline="\\n", each a loop over the corpus in
  memory; rounds interleaved, medians printed.
- Forked workers (multiprocessing, pools of one and two): the CPU time per byte
  that the workers spend, all together (the children's user and system time),
  when pool.map sends them the documents to convert; when it sends them the
  documents and they send each back unchanged, converting nothing (what the
  sending costs); and when it sends them the files' paths, for convert_file;
  against a plain loop here.
"""

import argparse
import multiprocessing
import pathlib
import resource
import statistics
import time

import plaindoc

UTF8 = False


def convert(html):
    return plaindoc.convert(html, 79, UTF8)


def timed_convert(html):
    """The output, sent back as it would be, and the CPU time of the call alone."""
    started = time.process_time()
    output = plaindoc.convert(html, 79, UTF8)
    return output, time.process_time() - started


def echo(html):
    return html


def convert_file(path):
    return plaindoc.convert_file(path, 79, UTF8)


def loop_cpu(call, items):
    started = time.process_time()
    for item in items:
        call(item)
    return time.process_time() - started


def children_cpu():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def pool_cpu(call, items, workers):
    """The CPU time that a pool's workers spend on call over items, start to end,
    and what they return."""
    before = children_cpu()
    pool = multiprocessing.get_context("fork").Pool(workers)
    results = pool.map(call, items, chunksize=8)
    pool.close()
    pool.join()
    return children_cpu() - before, results


def main():
    global UTF8
    parser = argparse.ArgumentParser()
    parser.add_argument("corpus")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--utf8", action="store_true")
    args = parser.parse_args()
    UTF8 = args.utf8
    largest = plaindoc.LARGEST_UTF8_INPUT if UTF8 else plaindoc.LARGEST_INPUT
    paths = [p for p in sorted(pathlib.Path(args.corpus).iterdir())
             if p.is_file() and p.stat().st_size <= largest]
    documents = [p.read_bytes() for p in paths]
    size = sum(map(len, documents))
    mode = "UTF-8" if UTF8 else "8-bit"
    print(f"{len(documents)} files, {size / 1e6:.1f} MB, the {mode} mode, "
          f"{args.rounds} rounds\n")

    runs = {
        "convert_bytes": lambda h: plaindoc.convert_bytes(h, 79, UTF8),
        "convert": convert,
        'convert, newline="\\n"': lambda h: plaindoc.convert(h, 79, UTF8, newline="\n"),
    }
    times = {name: [] for name in runs}
    for _ in range(args.rounds):
        for name, call in runs.items():
            times[name].append(loop_cpu(call, documents))
    print("| call, a loop over the corpus | CPU | per byte |")
    print("|---|---|---|")
    for name, values in times.items():
        t = statistics.median(values)
        print(f"| `{name}` | {t * 1e3:.1f} ms | {t / size * 1e9:.2f} ns |")

    print("\n| work, CPU per byte of input | loop here | workers, pool of one | pool of two |")
    print("|---|---|---|---|")
    inside = {1: [], 2: []}
    for name, call, items in (("convert, documents sent", timed_convert, documents),
                              ("documents sent and sent back, nothing converted", echo,
                               documents),
                              ("convert_file, paths sent", convert_file, list(map(str, paths)))):
        loop, one, two = [], [], []
        for _ in range(args.rounds):
            loop.append(loop_cpu(call, items))
            for workers, kept in ((1, one), (2, two)):
                spent, results = pool_cpu(call, items, workers)
                kept.append(spent)
                if call is timed_convert:
                    inside[workers].append(sum(t for _, t in results))
        per = [statistics.median(v) / size * 1e9 for v in (loop, one, two)]
        print(f"| {name} | {per[0]:.2f} ns | {per[1]:.2f} ns | {per[2]:.2f} ns |")
        if call is timed_convert:
            per = [statistics.median(inside[w]) / size * 1e9 for w in (1, 2)]
            print(f"| of which inside plaindoc.convert | | {per[0]:.2f} ns | {per[1]:.2f} ns |")

if __name__ == "__main__":
    main()
