"""The Python module on the corpus: plaindoc.convert against Debian's html2text in
one process over the same files, plaindoc on one thread and on two, and a check
that every output equals plaindoc-convert's, in both modes.
Usage: PYTHONPATH=BUILD/python python3 bench/python_bench.py CORPUS PLAINDOC-CONVERT [RUNS]"""

import concurrent.futures
import pathlib
import statistics
import subprocess
import sys
import time

import html2text

import plaindoc


def median_seconds(work, runs):
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        work()
        times.append(time.perf_counter() - started)
    return statistics.median(times)


def convert_share(documents):
    return [plaindoc.convert(html) for html in documents]


def convert_all(documents, threads):
    """Each thread converts every threads-th document, in a plain loop of its own."""
    if threads == 1:
        return convert_share(documents)
    with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
        shares = [documents[i::threads] for i in range(threads)]
        return list(pool.map(convert_share, shares))


def html2text_all(documents):
    for html in documents:
        converter = html2text.HTML2Text()
        converter.body_width = 79
        converter.handle(html.decode("utf-8", "replace"))


def same_as_plaindoc_convert(files, documents, convert, utf8):
    """Whether plaindoc-convert --stdout gives, file after file, what convert does."""
    help_text = subprocess.run([convert, "--help"], capture_output=True, text=True).stdout
    if utf8 and "--utf8" not in help_text:
        return "not checked: plaindoc-convert has no --utf8"
    expected = subprocess.run(
        [convert, "--stdout", "-j", "1", *(["-u"] if utf8 else []), *map(str, files)],
        capture_output=True, check=True).stdout
    actual = b"".join(plaindoc.convert_bytes(html, 79, utf8) for html in documents)
    return "equal" if actual == expected else "DIFFERENT"


def main():
    corpus, convert = pathlib.Path(sys.argv[1]), sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    files = sorted(p for p in corpus.iterdir() if p.is_file())
    documents = [p.read_bytes() for p in files]
    size = sum(map(len, documents))
    print(f"{len(files)} files, {size / 1e6:.1f} MB")
    for utf8 in (False, True):
        mode = "UTF-8" if utf8 else "8-bit"
        print(f"outputs against plaindoc-convert ({mode}):",
              same_as_plaindoc_convert(files, documents, convert, utf8))

    one = median_seconds(lambda: convert_all(documents, 1), runs)
    two = median_seconds(lambda: convert_all(documents, 2), runs)
    print(f"plaindoc.convert, 1 thread:  {one:.3f} s, {size / one / 1e6:.0f} MB/s")
    print(f"plaindoc.convert, 2 threads: {two:.3f} s, {size / two / 1e6:.0f} MB/s, "
          f"{one / two:.2f}x one thread")
    other = median_seconds(lambda: html2text_all(documents), 1)
    print(f"html2text, 1 thread:         {other:.1f} s, {size / other / 1e6:.2f} MB/s, "
          f"plaindoc {other / one:.0f}x faster")


if __name__ == "__main__":
    main()
