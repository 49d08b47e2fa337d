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

from . import LARGEST_INPUT, convert_bytes
from ._plaindoc import LONGEST_LINE, SHORTEST_LINE, WEB_PAGE_MASK, output_path, web_pages
from .batches import convert_one
from .choices import add_choice_arguments, choices_of

PROGRAM = "python3 -m plaindoc"


def line_length(text):
    """An optional sign and decimal digits, brought into 32..250; nothing else."""
    if not re.fullmatch(r"[+-]?[0-9]+", text):
        raise argparse.ArgumentTypeError(f"'{text}' is not a number")
    return min(max(int(text), SHORTEST_LINE), LONGEST_LINE)


def jobs(text):
    if not re.fullmatch(r"[0-9]+", text) or not 1 <= int(text) <= 4096:
        raise argparse.ArgumentTypeError(f"'{text}' is not a number of files in 1..4096")
    return int(text)


def output_type(text):
    if not text:
        raise argparse.ArgumentTypeError("is empty")
    return text


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Converts HTML documents to plain text files with a fixed maximum line "
        "length, as plaindoc-convert does: each FILE into a file next to it, named after it "
        "with the output type as its extension. Files larger than 409600 bytes are refused. "
        '"-" reads standard input and writes standard output.',
        epilog="Exit status: 0 when every file was converted; 1 when a file was refused or "
        "could not be read or written, or a folder was given without -r; 2 when the command "
        "line is wrong.",
    )
    parser.add_argument("-w", "--line-length", type=line_length, default=79, metavar="N",
                        help="maximum line length (default 79); below 32 counts as 32, "
                        "above 250 as 250")
    parser.add_argument("-t", "--type", type=output_type, default="txt", metavar="EXT",
                        help="output file type, the extension of the outputs (default txt)")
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


def inputs(args):
    """(path, message) of every input in order; message is None for a file to convert."""
    for path in args.files:
        if path != "-" and os.path.isdir(path):
            if not args.recursive:
                yield path, "Is a folder; -r (--recursive) converts the files in it."
                continue
            files, failures = web_pages(path, args.mask or WEB_PAGE_MASK)
            for found, _ in files:
                yield found, None
            for where, message in failures:
                yield where, f"{message}."
        else:
            yield path, None


def convert_to_stdout(path, args):
    """The output of one file for standard output, or the message why there is none."""
    try:
        if path == "-":
            data = sys.stdin.buffer.read(LARGEST_INPUT + 1)
        else:
            with open(path, "rb") as file:
                data = file.read(LARGEST_INPUT + 1)
    except OSError as error:
        return None, f"{error.strerror or error}."
    if len(data) > LARGEST_INPUT:
        return None, f"larger than the limit of {LARGEST_INPUT} bytes."
    return convert_bytes(data, args.line_length, args.utf8, **args.choices), None


def convert(path, message, args):
    """(output for standard output or None, message or None) of one input."""
    if message is not None:
        return None, message
    if path == "-" or args.stdout:
        return convert_to_stdout(path, args)
    outcome = convert_one(path, args.line_length, args.utf8, args.type, args.choices)
    return None, None if outcome.error is None else f"{outcome.error}."


def outputs_meet_files(work, output_type):
    """Whether two files write the same output, or one writes a file another reads."""
    seen = {os.path.realpath(path) for path, message in work if message is None}
    for path, message in work:
        if message is None:
            output = os.path.realpath(output_path(path, output_type))
            if output in seen:
                return True
            seen.add(output)
    return False


def run(args):
    # Standard input, standard output and outputs that meet other files keep the
    # files' order; otherwise threads convert side by side, as the engine runs
    # without the interpreter lock.
    work = list(inputs(args))
    in_order = (args.stdout or any(path == "-" for path, _ in work)
                or outputs_meet_files(work, args.type))
    workers = 1 if in_order else args.jobs or os.cpu_count() or 1
    status = 0
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for (path, _), (output, message) in zip(
                work, pool.map(lambda item: convert(*item, args), work)):
            if output is not None:
                sys.stdout.buffer.write(output)
                sys.stdout.buffer.flush()
            if message is not None:
                print(f"{PROGRAM}: {path}: {message}", file=sys.stderr)
                status = 1
    return status


def main(argv=None):
    return run(parse_arguments(argv))


if __name__ == "__main__":
    sys.exit(main())
