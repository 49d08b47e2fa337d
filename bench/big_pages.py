#!/usr/bin/env python3
"""Pages of megabytes in the UTF-8 mode: time per byte and peak memory.

Usage: bench/big_pages.py CONVERT [DIR] [--rounds N]

Converts each page of DIR (bench/make_big_pages.py writes them there when missing;
default build/big-pages) with `CONVERT -j 1 --stdout -u`: the CPU time (user and
system) in N rounds, the pages interleaved, and its median; the instructions
(callgrind, one run); the peak resident memory. Per byte is beyond what a
one-line page takes (the process's start and end); each page's time and
instructions per byte are set against the 400 KB page of its kind, and its peak
memory against its size, in all and beyond the one-line page's.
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

HERE = pathlib.Path(__file__).resolve().parent
ORDER = ("today-400k", "today-2m", "today-20m", "text-400k", "text-20m")


def command(convert, page):
    return [convert, "-j", "1", "--stdout", "-u", str(page)]


def run(convert, page):
    """CPU seconds, peak resident bytes and, for a failed conversion, its error text."""
    with tempfile.TemporaryFile() as err:
        pid = os.posix_spawnp(convert, command(convert, page), os.environ,
                              file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                            (os.POSIX_SPAWN_DUP2, err.fileno(), 2)])
        _, status, usage = os.wait4(pid, 0)
        err.seek(0)
        text = err.read().decode(errors="replace") or "failed"
        failure = text if os.waitstatus_to_exitcode(status) != 0 else ""
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, failure


def instructions(convert, page):
    with tempfile.NamedTemporaryFile(prefix="callgrind.") as out:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                        *command(convert, page)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        for line in pathlib.Path(out.name).read_text().splitlines():
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"callgrind gave no count for {page}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("convert")
    parser.add_argument("dir", nargs="?", default=str(HERE.parent / "build" / "big-pages"))
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    convert = str(pathlib.Path(args.convert).resolve())
    folder = pathlib.Path(args.dir)
    pages = {name: folder / f"{name}.html" for name in ORDER}
    if not all(p.is_file() for p in pages.values()):
        subprocess.run([sys.executable, str(HERE / "make_big_pages.py"), str(folder)], check=True)

    with tempfile.NamedTemporaryFile(suffix=".html") as small:
        small.write(b"<p>One line.\n")
        small.flush()
        runs = [run(convert, small.name) for _ in range(9)]
        base_seconds = statistics.median(r[0] for r in runs)
        baseline = min(r[1] for r in runs)
        base_count = instructions(convert, small.name)

    refused = {}
    for name, page in pages.items():
        _, _, err = run(convert, page)
        if err:
            refused[name] = err.splitlines()[0].split(": ", 2)[-1].strip()
    kept = [name for name in ORDER if name not in refused]

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        counts = {name: pool.submit(instructions, convert, pages[name]) for name in kept}
        counts = {name: future.result() for name, future in counts.items()}
    times = {name: [] for name in kept}
    peaks = {name: [] for name in kept}
    for r in range(args.rounds):
        for name in (kept if r % 2 == 0 else kept[::-1]):
            seconds, peak, _ = run(convert, pages[name])
            times[name].append(seconds)
            peaks[name].append(peak)

    print(f"{convert} -u, {args.rounds} interleaved rounds; a one-line page takes "
          f"{base_seconds * 1e3:.1f} ms, {base_count / 1e6:.2f} M instructions and {baseline / 1e6:.1f} MB\n")
    print("| page | bytes | CPU, median | per byte | against 400 KB | instructions per byte"
          " | against 400 KB | peak memory | times the input | beyond a one-line page, times the input |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for name in ORDER:
        size = pages[name].stat().st_size
        if name in refused:
            print(f"| {name} | {size} | refused: {refused[name]} | | | | | | | |")
            continue
        seconds = statistics.median(times[name])
        per_byte = (seconds - base_seconds) / size
        count = (counts[name] - base_count) / size
        reference = f"{name.split('-')[0]}-400k"
        if reference in kept:
            ref_size = pages[reference].stat().st_size
            ref_seconds = statistics.median(times[reference]) - base_seconds
            time_ratio = f"{per_byte / (ref_seconds / ref_size):.2f}x"
            count_ratio = f"{count / ((counts[reference] - base_count) / ref_size):.2f}x"
        else:
            time_ratio = count_ratio = "(no 400 KB page)"
        peak = max(peaks[name])
        print(f"| {name} | {size} | {seconds * 1e3:.1f} ms | {per_byte * 1e9:.2f} ns | {time_ratio}"
              f" | {count:.2f} | {count_ratio} | {peak / 1e6:.1f} MB | {peak / size:.2f}"
              f" | {max(peak - baseline, 0) / size:.2f} |")
    if refused:
        print(f"\n{len(refused)} of {len(pages)} pages refused: this benchmark runs fully once"
              " the UTF-8 mode converts pages of any size.")


if __name__ == "__main__":
    main()
