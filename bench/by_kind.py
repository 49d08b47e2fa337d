#!/usr/bin/env python3
"""The UTF-8 mode's cost against the 8-bit mode's, kind of page by kind of page.

Usage: bench/by_kind.py CONVERT [KINDS-DIR] [--rounds N] [--webpages DIR] [--kinds K,...]

Each folder of KINDS-DIR (bench/make-kind-corpora.sh builds them; default
build/kinds) is a kind, and so are the web pages of today, every
WEBPAGES/*/source.html read where it lies (default: the shared folder beside the
repository). Per kind, the whole `CONVERT -j 1 --stdout` process over all its
files, without and with -u:
- first each mode converts every file once; the files either refuses (too large)
  or fails on are counted and left out, so both modes are measured on the same files;
- callgrind counts each mode's instructions (the kinds side by side: counts do
  not depend on the machine's load);
- then the CPU time (user and system) of both modes in N interleaved rounds, the
  order of the two swapped each round; the medians are printed.
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import statistics
import subprocess
import sys

import callgrind

REPO = pathlib.Path(__file__).resolve().parent.parent
MODES = {"8-bit": [], "UTF-8": ["-u"]}


def default_webpages():
    # The shared folder lies beside the main checkout, which a worktree names
    # through git's common folder.
    candidates = [REPO.parent / "shared" / "webpages"]
    try:
        common = subprocess.run(["git", "-C", str(REPO), "rev-parse", "--git-common-dir"],
                                capture_output=True, text=True, check=True).stdout.strip()
        candidates.append((REPO / common).resolve().parent.parent / "shared" / "webpages")
    except (OSError, subprocess.CalledProcessError):
        pass
    return next((c for c in candidates if c.is_dir()), candidates[0])


def kinds_of(kinds_dir, webpages, wanted):
    kinds = {}
    if kinds_dir.is_dir():
        for folder in sorted(p for p in kinds_dir.iterdir() if p.is_dir() and p.name != "debs"):
            kinds[folder.name] = sorted(str(f) for f in folder.iterdir() if f.is_file())
    if webpages.is_dir():
        kinds["webpages"] = sorted(str(f) for f in webpages.glob("*/source.html"))
    if wanted:
        kinds = {k: v for k, v in kinds.items() if k in wanted}
    return {k: v for k, v in kinds.items() if v}


def command(convert, mode, files):
    return [convert, "-j", "1", "--stdout", *MODES[mode], *files]


def failures(convert, mode, files):
    """The files a mode refuses as too large, and those it fails on otherwise."""
    run = subprocess.run(command(convert, mode, files), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace")
    names = set(files)
    refused, failed = set(), set()
    for line in run.stderr.splitlines():
        m = re.match(r"plaindoc-convert: (.*?): (.*)", line)
        if not m or m.group(1) not in names:
            continue
        (refused if "is larger than" in m.group(2) else failed).add(m.group(1))
    return refused, failed


def instructions(convert, mode, files):
    return callgrind.instructions(command(convert, mode, files), mode)


def cpu_seconds(convert, mode, files):
    pid = os.posix_spawnp(convert, command(convert, mode, files), os.environ,
                          file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
                                        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("convert")
    parser.add_argument("kinds_dir", nargs="?", default=str(REPO / "build" / "kinds"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--webpages", default=None)
    parser.add_argument("--kinds", default="", help="comma-separated kinds to run (default all)")
    args = parser.parse_args()
    convert = str(pathlib.Path(args.convert).resolve())
    subprocess.run([str(REPO / "tools" / "deps"), "valgrind"], check=True)
    webpages = pathlib.Path(args.webpages) if args.webpages else default_webpages()
    kinds = kinds_of(pathlib.Path(args.kinds_dir), webpages,
                     set(filter(None, args.kinds.split(","))))
    if not kinds:
        sys.exit(f"no kinds found in {args.kinds_dir} nor web pages in {webpages}")

    measured = {}
    for kind, files in kinds.items():
        left_out = {}
        for mode in MODES:
            left_out[mode] = failures(convert, mode, files)
        excluded = set().union(*(r | f for r, f in left_out.values()))
        kept = [f for f in files if f not in excluded]
        measured[kind] = {"files": files, "kept": kept, "left_out": left_out,
                          "bytes": sum(os.path.getsize(f) for f in kept)}

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        counts = {(kind, mode): pool.submit(instructions, convert, mode, m["kept"])
                  for kind, m in measured.items() if m["kept"] for mode in MODES}
        counts = {key: future.result() for key, future in counts.items()}

    times = {(kind, mode): [] for kind in measured for mode in MODES}
    for r in range(args.rounds):
        for kind, m in measured.items():
            if not m["kept"]:
                continue
            for mode in (list(MODES) if r % 2 == 0 else list(MODES)[::-1]):
                times[kind, mode].append(cpu_seconds(convert, mode, m["kept"]))

    print(f"{convert}, {args.rounds} interleaved rounds\n")
    print("| kind | files measured | MB | refused as too large (8-bit, UTF-8) | other failures"
          " | instructions 8-bit | UTF-8 | UTF-8 / 8-bit | CPU 8-bit | UTF-8 | UTF-8 / 8-bit |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    total = {"8-bit": [0, 0.0], "UTF-8": [0, 0.0]}
    for kind, m in measured.items():
        refused = ", ".join(str(len(m["left_out"][mode][0])) for mode in MODES)
        failed = sum(len(m["left_out"][mode][1]) for mode in MODES)
        row = f"| {kind} | {len(m['kept'])} of {len(m['files'])} | {m['bytes'] / 1e6:.1f} | {refused} | {failed}"
        if not m["kept"]:
            print(row + " | | | | | | |")
            continue
        i8, iu = counts[kind, "8-bit"], counts[kind, "UTF-8"]
        t8, tu = (statistics.median(times[kind, mode]) for mode in MODES)
        for mode, i, t in (("8-bit", i8, t8), ("UTF-8", iu, tu)):
            total[mode][0] += i
            total[mode][1] += t
        print(f"{row} | {i8 / 1e6:.1f} M | {iu / 1e6:.1f} M | **{iu / i8:.2f}x**"
              f" | {t8 * 1e3:.0f} ms | {tu * 1e3:.0f} ms | **{tu / t8:.2f}x** |")
    (i8, t8), (iu, tu) = total["8-bit"], total["UTF-8"]
    if i8:
        print(f"| all | | | | | {i8 / 1e6:.1f} M | {iu / 1e6:.1f} M | **{iu / i8:.2f}x**"
              f" | {t8 * 1e3:.0f} ms | {tu * 1e3:.0f} ms | **{tu / t8:.2f}x** |")


if __name__ == "__main__":
    main()
