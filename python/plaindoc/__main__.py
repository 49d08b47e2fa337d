"""python3 -m plaindoc [-w N] [-t EXT] [-u] [--stdout] [-j N] [-r [--mask MASK]] FILE...

Converts HTML files as plaindoc-convert does, with the same options, outputs and
exit status: 0 when every file was converted, 1 when any was refused or failed or
a folder was given without -r, 2 for a usage error. "-" reads standard input and
writes standard output."""

import argparse
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

from ._plaindoc import (DEFAULT_LINE_LENGTH, DEFAULT_OUTPUT_TYPE, LARGEST_INPUT,
                        LARGEST_UTF8_INPUT, WEB_PAGE_MASK,
                        convert_input, list_inputs)
from .arguments import add_choice_arguments, choices_of, line_length, output_type

PROGRAM = "python3 -m plaindoc"


def jobs(text):
    if not re.fullmatch(r"[0-9]+", text) or not 1 <= int(text) <= 4096:
        raise argparse.ArgumentTypeError(f"'{text}' is not a number of files in 1..4096")
    return int(text)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Converts HTML documents to plain text files with a fixed maximum line "
        "length, as plaindoc-convert does: each FILE into a file next to it, named after it "
        f"with the output type as its extension. Files larger than {LARGEST_INPUT} bytes "
        f"({LARGEST_UTF8_INPUT} with -u) are "
        'refused. "-" reads standard input and writes standard output.',
        epilog="Exit status: 0 when every file was converted; 1 when a file was refused or "
        "could not be read or written, or a folder was given without -r; 2 when the command "
        "line is wrong.",
    )
    parser.add_argument("-w", "--line-length", type=line_length, default=DEFAULT_LINE_LENGTH,
                        metavar="N", help=f"maximum line length (default {DEFAULT_LINE_LENGTH}); "
                        "below 32 counts as 32, above 250 as 250")
    parser.add_argument("-t", "--type", type=output_type, default=DEFAULT_OUTPUT_TYPE,
                        metavar="EXT", help="output file type, the extension of the outputs "
                        f"(default {DEFAULT_OUTPUT_TYPE})")
    parser.add_argument("-u", "--utf8", action="store_true",
                        help="convert in the UTF-8 text mode (default: the 8-bit mode)")
    add_choice_arguments(parser)
    parser.add_argument("--stdout", action="store_true",
                        help="write every output to standard output")
    parser.add_argument("-j", "--jobs", type=jobs, metavar="N",
                        help="files converted at once (default: the number of cores)")
    parser.add_argument("-r", "--recursive", action="store_true",
                        help="convert the files below each FOLDER whose names match the mask")
    parser.add_argument("--mask", metavar="MASK",
                        help=f'the names that -r converts (default "{WEB_PAGE_MASK}")')
    parser.add_argument("--version", action="version", version=f"{PROGRAM} {_version()}")
    parser.add_argument("files", nargs="+", metavar="FILE",
                        help="HTML files, and folders with -r; - for standard input")
    args = parser.parse_args(argv)
    args.choices = choices_of(parser, args)
    if args.mask is not None and not args.recursive:
        parser.error("--mask chooses files in folders and needs -r (--recursive)")
    return args


def _version():
    from . import __version__

    return __version__


def run(args):
    # Standard input and standard output keep the files' order; otherwise threads
    # convert side by side, as the engine runs without the interpreter lock.
    work, in_order = list_inputs(args.files, recursive=args.recursive,
                                 mask=args.mask or WEB_PAGE_MASK, output_type=args.type,
                                 to_stdout=args.stdout)
    workers = 1 if in_order else args.jobs or os.cpu_count() or 1
    # Outputs on standard output are written straight to its descriptor.
    sys.stdout.flush()
    stdout = sys.stdout.fileno() if in_order else -1

    def convert(path, message):
        if message is not None:
            return message
        return convert_input(path, args.line_length, args.utf8, args.type,
                             args.mask or WEB_PAGE_MASK, args.stdout, stdout, **args.choices)[1]

    status = 0
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for (path, _), message in zip(work, pool.map(lambda item: convert(*item), work)):
            if message is not None:
                print(f"{PROGRAM}: {path}: {message}", file=sys.stderr)
                status = 1
    return status


def main(argv=None):
    return run(parse_arguments(argv))


if __name__ == "__main__":
    sys.exit(main())
