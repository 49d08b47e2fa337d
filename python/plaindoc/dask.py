"""python3 -m plaindoc.dask [-u] [-w N] [-t EXT] [-n N] [--scheduler ADDRESS] DIR...

Converts every web page below the folders on a Dask cluster: the one whose
scheduler is at ADDRESS, or a local one of N workers (default: one per
core). The files are found here and sent to the workers in batches; each worker
writes every output next to its input, so the folders must be on a file system
that every worker sees at the same path."""

import argparse
import logging
import os
import sys
import time

from ._plaindoc import LONGEST_LINE, SHORTEST_LINE, web_pages
from .batches import Outcome, convert_batch
from .choices import add_choice_arguments, choices_of
# A batch is about this share of all the bytes per worker: enough batches to
# balance the workers, few enough that a task's overhead stays small beside it.
BATCHES_PER_WORKER = 8
SMALLEST_BATCH_BYTES = 256 * 1024
# How long a cluster may stay without any worker before the run gives up.
WORKERLESS_SECONDS = 30


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="python3 -m plaindoc.dask",
        description="Converts every web page (*.htm*;*.sht*, letter case ignored) below "
        "each DIR on a Dask cluster, each output next to its input, with the same bytes "
        "as plaindoc-convert. Hidden files and folders are skipped and symbolic links "
        "to folders are not followed.",
    )
    parser.add_argument("-u", "--utf8", action="store_true", help="UTF-8 text mode")
    add_choice_arguments(parser)
    parser.add_argument(
        "-w", "--line-length", type=int, default=79, metavar="N",
        help="maximum line length, brought into 32..250 (default 79)",
    )
    parser.add_argument(
        "-t", "--type", default="txt", metavar="EXT",
        help="output file type, the extension of the outputs (default txt)",
    )
    # -j was the first spelling; plaindoc-convert's -j counts files at once, not workers.
    parser.add_argument(
        "-n", "--workers", "-j", type=int, metavar="N",
        help="workers of the local cluster (default: the number of cores); -j N, the "
        "old spelling, still works",
    )
    parser.add_argument(
        "--scheduler", metavar="ADDRESS",
        help="the scheduler of a running cluster, e.g. tcp://host:8786 (default: a "
        "local cluster on this machine)",
    )
    parser.add_argument("folders", nargs="+", metavar="DIR", help="folders to convert")
    args = parser.parse_args(argv)
    args.choices = choices_of(parser, args)
    if args.workers is not None and args.workers < 1:
        parser.error("-n/--workers must be at least 1")
    if not args.type or "/" in args.type:
        parser.error("-t/--type must be a file extension without '/'")
    # Checked before a cluster is started or reached, which takes seconds.
    for folder in args.folders:
        if not os.path.isdir(folder):
            reason = "not a folder" if os.path.exists(folder) else "no such folder"
            parser.error(f"{folder}: {reason}")
    args.line_length = min(max(args.line_length, SHORTEST_LINE), LONGEST_LINE)
    return args


def find_files(folders):
    """(absolute path, shown path, size) of every web page, and the messages of the
    folders that could not be read."""
    files, errors = [], []
    for folder in folders:
        found, failed = web_pages(folder)
        files.extend((os.path.abspath(path), path, size) for path, size in found)
        errors.extend(f"{path}: {message}" for path, message in failed)
    return files, errors


def make_batches(files, workers):
    """Lists of absolute paths in file order, each about the same number of bytes."""
    total = sum(size for _, _, size in files)
    target = max(total // max(workers * BATCHES_PER_WORKER, 1), SMALLEST_BATCH_BYTES)
    batches, batch, batch_bytes = [], [], 0
    for path, _, size in files:
        batch.append(path)
        batch_bytes += size
        if batch_bytes >= target:
            batches.append(batch)
            batch, batch_bytes = [], 0
    if batch:
        batches.append(batch)
    return batches


def start_client(args):
    # A local cluster's workers are threads of this process: the engine runs without
    # the interpreter lock, so they use every core and start in a fraction of the
    # time that worker processes take.
    from distributed import Client, LocalCluster

    if args.scheduler:
        return Client(args.scheduler)
    cluster = LocalCluster(
        n_workers=args.workers or os.cpu_count() or 1,
        threads_per_worker=1,
        processes=False,
        dashboard_address=None,
        silence_logs=logging.ERROR,
    )
    return Client(cluster)


class NoWorkers(Exception):
    """The cluster has had no worker for WORKERLESS_SECONDS."""


def outcomes_as_completed(client, tasks, batches):
    """Each batch's outcomes as its task ends. A batch whose workers kept dying
    fails as a whole; a cluster left without workers raises NoWorkers."""
    from distributed import wait
    from distributed.scheduler import KilledWorker

    pending = set(tasks)
    batch_of = dict(zip(tasks, batches))
    workerless_since = None
    while pending:
        try:
            done, pending = wait(pending, timeout=1, return_when="FIRST_COMPLETED")
        except TimeoutError:
            done = set()
        for task in done:
            try:
                yield from task.result()
            except KilledWorker:
                yield from (Outcome(path, 0, "its worker died") for path in batch_of[task])
        if done or client.scheduler_info().get("workers"):
            workerless_since = None
        elif workerless_since is None:
            workerless_since = time.monotonic()
        elif time.monotonic() - workerless_since > WORKERLESS_SECONDS:
            raise NoWorkers


def run(args):
    started = time.monotonic()
    files, failures = find_files(args.folders)
    for message in failures:
        print(message, file=sys.stderr)
    shown = {path: name for path, name, _ in files}
    converted, converted_bytes = 0, 0

    try:
        client = start_client(args)
    except ValueError as error:
        # Not an address at all: a usage error, as the other arguments' are.
        print(f"python3 -m plaindoc.dask: error: --scheduler {args.scheduler}: {error}",
              file=sys.stderr)
        return 2
    except (OSError, TimeoutError) as error:
        where = args.scheduler or "the local cluster"
        print(f"cannot reach {where}: {error}", file=sys.stderr)
        return 1
    try:
        workers = max(len(client.scheduler_info().get("workers", {})), 1)
        ready = time.monotonic()
        batches = make_batches(files, workers)
        tasks = client.map(
            convert_batch,
            batches,
            line_length=args.line_length,
            utf8=args.utf8,
            output_type=args.type,
            choices=args.choices,
            pure=False,
        )
        try:
            for outcome in outcomes_as_completed(client, tasks, batches):
                if outcome.error is None:
                    converted += 1
                    converted_bytes += outcome.size
                else:
                    message = f"{shown[outcome.path]}: {outcome.error}"
                    failures.append(message)
                    print(message, file=sys.stderr)
        except NoWorkers:
            print(f"the cluster has had no worker for {WORKERLESS_SECONDS} s; giving up with "
                  f"{converted} files converted", file=sys.stderr)
            return 1
        finished = time.monotonic()
    finally:
        cluster = client.cluster
        client.close()
        if cluster is not None:
            cluster.close()

    seconds = max(finished - ready, 1e-9)
    print(
        f"{converted} files converted, {converted_bytes} bytes, {len(failures)} failed, "
        f"{converted_bytes / seconds / 1e6:.1f} MB/s over {seconds:.2f} s on {workers} "
        f"worker{'s' if workers != 1 else ''} ({ready - started:.2f} s to find the files and "
        "reach the cluster)"
    )
    return 1 if failures else 0


def main(argv=None):
    return run(parse_arguments(argv))


if __name__ == "__main__":
    sys.exit(main())
