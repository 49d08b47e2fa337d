#!/usr/bin/env python3
"""Pages of megabytes in the UTF-8 mode: time per byte and peak memory.

Usage: bench/big_pages.py CONVERT [DIR] [--rounds N]

Converts each page of DIR (bench/make_big_pages.py writes them there when missing;
default build/big-pages) with `CONVERT -j 1 --stdout -u`: the CPU time (user and
system) in N rounds, the runs interleaved, and its median; the instructions
(callgrind, one run); the peak resident memory. Each larger page is set against
the 400 KB page of its kind converted as many times over in one process as make
the same bytes, so that both runs carry one start and one end of the process:
time and instructions per byte, and peak memory against the page's size, in all
and beyond what a one-line page takes.
A page the mode refuses as too large is named as such, and the rest still run.
"""

import argparse
import concurrent.futures
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

import callgrind

HERE = pathlib.Path(__file__).resolve().parent
ORDER = ("today-400k", "today-2m", "today-20m", "text-400k", "text-20m")


def reference_of(name):
    """The 400 KB page of a page's kind."""
    return f"{name.split('-')[0]}-400k"


def command(convert, pages):
    return [convert, "-j", "1", "--stdout", "-u", *map(str, pages)]


def run(convert, pages):
    """CPU seconds, peak resident bytes and, for a failed conversion, its error text.

    The peak is told by GNU time, which starts the conversion from its own small
    process: a child started from this one would count the interpreter's memory
    as its own from before its exec.
    """
    with tempfile.NamedTemporaryFile() as memory, tempfile.TemporaryFile() as err:
        timed = ["/usr/bin/time", "-f", "%M", "-o", memory.name, *command(convert, pages)]
        pid = os.posix_spawn(timed[0], timed, os.environ,
                             file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                           (os.POSIX_SPAWN_DUP2, err.fileno(), 2)])
        _, status, usage = os.wait4(pid, 0)
        err.seek(0)
        text = err.read().decode(errors="replace") or "failed"
        failure = text if os.waitstatus_to_exitcode(status) != 0 else ""
        peak = int(pathlib.Path(memory.name).read_text().split()[-1]) * 1024
        return usage.ru_utime + usage.ru_stime, peak, failure


def instructions(convert, pages):
    return callgrind.instructions(command(convert, pages), pages[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("convert")
    parser.add_argument("dir", nargs="?", default=str(HERE.parent / "build" / "big-pages"))
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    convert = str(pathlib.Path(args.convert).resolve())
    subprocess.run([str(HERE.parent / "tools" / "deps"), "valgrind", "time"], check=True)
    folder = pathlib.Path(args.dir)
    pages = {name: folder / f"{name}.html" for name in ORDER}
    if not all(p.is_file() for p in pages.values()):
        subprocess.run([sys.executable, str(HERE / "make_big_pages.py"), str(folder)], check=True)

    with tempfile.NamedTemporaryFile(suffix=".html") as small:
        small.write(b"<p>One line.\n")
        small.flush()
        runs = [run(convert, [small.name]) for _ in range(9)]
        baseline = min(r[1] for r in runs)

    refused = {}
    for name, page in pages.items():
        _, _, err = run(convert, [page])
        if err:
            refused[name] = err.splitlines()[0].split(": ", 2)[-1].strip()
    # Each run: its name and the files it converts in one process.
    jobs = {}
    for name in ORDER:
        if name in refused:
            continue
        jobs[name] = [pages[name]]
        reference = reference_of(name)
        if reference != name and reference not in refused:
            times = round(pages[name].stat().st_size / pages[reference].stat().st_size)
            jobs[f"{name} (reference)"] = [pages[reference]] * max(times, 1)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        counts = {job: pool.submit(instructions, convert, files) for job, files in jobs.items()}
        counts = {job: future.result() for job, future in counts.items()}
    times = {job: [] for job in jobs}
    peaks = {job: [] for job in jobs}
    order = list(jobs)
    for r in range(args.rounds):
        for job in (order if r % 2 == 0 else order[::-1]):
            seconds, peak, _ = run(convert, jobs[job])
            times[job].append(seconds)
            peaks[job].append(peak)

    def bytes_of(job):
        return sum(f.stat().st_size for f in jobs[job])

    print(f"{convert} -u, {args.rounds} interleaved rounds; a one-line page peaks at "
          f"{baseline / 1e6:.1f} MB\n")
    print("| page | bytes | CPU, median | per byte | 400 KB pages of the same bytes, per byte | against them"
          " | instructions per byte | against them | peak memory | times the input"
          " | beyond a one-line page, times the input |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for name in ORDER:
        size = pages[name].stat().st_size
        if name in refused:
            print(f"| {name} | {size} | refused: {refused[name]} | | | | | | | | |")
            continue
        seconds = statistics.median(times[name])
        per_byte = seconds / size
        count = counts[name] / size
        reference = f"{name} (reference)"
        if reference in jobs:
            ref_per_byte = statistics.median(times[reference]) / bytes_of(reference)
            ref_count = counts[reference] / bytes_of(reference)
            against = (f"{ref_per_byte * 1e9:.2f} ns | {per_byte / ref_per_byte:.2f}x | {count:.2f}"
                       f" | {count / ref_count:.2f}x")
        else:
            against = f"| | {count:.2f} |"
        peak = max(peaks[name])
        print(f"| {name} | {size} | {seconds * 1e3:.1f} ms | {per_byte * 1e9:.2f} ns | {against}"
              f" | {peak / 1e6:.1f} MB | {peak / size:.2f} | {max(peak - baseline, 0) / size:.2f} |")
    if refused:
        print(f"\n{len(refused)} of {len(pages)} pages refused: this benchmark runs fully once"
              " the UTF-8 mode converts pages of any size.")

if __name__ == "__main__":
    main()
