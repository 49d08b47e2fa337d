"""The memory a thread keeps after plaindoc.convert of a long output: 8-bit nested
lists (`<ul><li>a` repeated), whose output grows with the square of the input.
Usage: PYTHONPATH=BUILD/python python3 bench/python_kept_memory.py [REPEATS...]"""

import resource
import sys

import plaindoc


def resident_mb():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) // 1024
    return 0


def main():
    plaindoc.convert(b"<p>warm")
    for repeats in [int(a) for a in sys.argv[1:]] or [11111, 22222, 44444]:
        html = b"<ul><li>a" * repeats
        before = resident_mb()
        output_size = len(plaindoc.convert(html))
        peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss // 1024
        print(f"{len(html) // 1000} KB in, {output_size / 1e6:,.0f} MB out: resident "
              f"{before} MB before, {resident_mb()} MB after (peak so far {peak} MB)")


main()
