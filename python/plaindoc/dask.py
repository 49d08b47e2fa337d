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

from ._plaindoc import (DEFAULT_LINE_LENGTH, DEFAULT_OUTPUT_TYPE, WEB_PAGE_MASK,
                        end_interrupted, end_writes_on_signals, file_sizes, list_inputs)
from .arguments import add_choice_arguments, choices_of, line_length, output_type
from .batches import Outcome, convert_batch

PROGRAM = "python3 -m plaindoc.dask"
# A batch is about this share of all the bytes per worker: enough batches to
# balance the workers, few enough that a task's overhead stays small beside it.
BATCHES_PER_WORKER = 8
SMALLEST_BATCH_BYTES = 256 * 1024
# How long a cluster may stay without any worker before the run gives up.
WORKERLESS_SECONDS = 30


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description=f"Converts every web page ({WEB_PAGE_MASK}, letter case ignored) below "
        "each DIR on a Dask cluster, each output next to its input, with the same bytes "
        "as plaindoc-convert. Hidden files and folders are skipped and symbolic links "
        "to folders are not followed.",
    )
    parser.add_argument("-u", "--utf8", action="store_true", help="UTF-8 text mode")
    add_choice_arguments(parser)
    parser.add_argument(
        "-w", "--line-length", type=line_length, default=DEFAULT_LINE_LENGTH, metavar="N",
        help=f"maximum line length, brought into 32..250 (default {DEFAULT_LINE_LENGTH})",
    )
    parser.add_argument(
        "-t", "--type", type=output_type, default=DEFAULT_OUTPUT_TYPE, metavar="EXT",
        help=f"output file type, the extension of the outputs (default {DEFAULT_OUTPUT_TYPE})",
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
    # Checked before a cluster is started or reached, which takes seconds.
    for folder in args.folders:
        if not os.path.isdir(folder):
            reason = "not a folder" if os.path.exists(folder) else "no such folder"
            parser.error(f"{folder}: {reason}")
    return args


def find_files(folders, output_type):
    """(absolute path, shown path, size) of every web page to convert, as
    plaindoc-convert -r lists them, and the messages of the inputs refused in the
    list: folders that could not be read, outputs that another input claims."""
    inputs, _ = list_inputs(folders, recursive=True, output_type=output_type)
    paths = [path for path, message in inputs if message is None]
    files = [(os.path.abspath(path), path, size)
             for path, size in zip(paths, file_sizes(paths))]
    return files, [f"{path}: {message}" for path, message in inputs if message is not None]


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
        # Its web server on a free port: a busy default port would be warned about.
        scheduler_kwargs={"dashboard_address": ":0"},
        silence_logs=logging.ERROR,
    )
    return Client(cluster)


class NoWorkers(Exception):
    """The cluster has had no worker for WORKERLESS_SECONDS."""


class WorkerWatch:
    """Tells how long the cluster has been without any worker, whatever the run is
    waiting on: a task to end, or its result to come back."""

    def __init__(self, client):
        self.client = client
        self.workerless_since = None

    def check(self, progressed=False):
        """Raises NoWorkers once there has been no worker for WORKERLESS_SECONDS."""
        try:
            workers = self.client.scheduler_info().get("workers")
        except OSError:  # the scheduler itself is out of reach
            workers = None
        if progressed or workers:
            self.workerless_since = None
        elif self.workerless_since is None:
            self.workerless_since = time.monotonic()
        elif time.monotonic() - self.workerless_since > WORKERLESS_SECONDS:
            raise NoWorkers


def outcomes_as_completed(client, tasks, batches):
    """Each batch's outcomes as its task ends. A batch whose workers kept dying
    fails as a whole; a cluster left without workers raises NoWorkers. Every wait
    is short, so that the watch always runs."""
    from distributed import wait
    from distributed.scheduler import KilledWorker

    pending = set(tasks)
    batch_of = dict(zip(tasks, batches))
    watch = WorkerWatch(client)
    while pending:
        try:
            done, pending = wait(pending, timeout=1, return_when="FIRST_COMPLETED")
        except TimeoutError:
            done = set()
        for task in done:
            try:
                yield from result_of(task, watch)
            except KilledWorker:
                yield from (Outcome(path, 0, "its worker died.") for path in batch_of[task])
        watch.check(progressed=bool(done))


def result_of(task, watch):
    """The result of a task that has ended; fetching it may wait for workers again
    (one that held it died, and it is computed anew)."""
    while True:
        try:
            return task.result(timeout=1)
        except TimeoutError:
            watch.check()


def run(args):
    started = time.monotonic()
    # A kill leaves no hidden file of a write in progress in this process.
    end_writes_on_signals()
    files, failures = find_files(args.folders, args.type)
    for message in failures:
        print(message, file=sys.stderr)
    shown = {path: name for path, name, _ in files}
    converted, converted_bytes = 0, 0

    try:
        client = start_client(args)
    except ValueError as error:
        # Not an address at all: a usage error, as the other arguments' are.
        print(f"{PROGRAM}: error: --scheduler {args.scheduler}: {error}",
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
            mask=WEB_PAGE_MASK,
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
    args = parse_arguments(argv)
    try:
        return run(args)
    except KeyboardInterrupt:
        # One line, and the end at once, as a kill ends the run: the writes still
        # in progress leave nothing behind, and no cluster is waited for.
        print(f"{PROGRAM}: interrupted", file=sys.stderr, flush=True)
        end_interrupted()
        raise


if __name__ == "__main__":
    sys.exit(main())
