"""What a Dask worker runs: converts one batch of files, each output written next to
its input, and reports each file's outcome instead of raising, so that one failed
file never loses the others of its batch."""

import os
from typing import NamedTuple

from . import LARGEST_INPUT, convert_bytes
from .tree import output_path


class Outcome(NamedTuple):
    path: str
    size: int  # input bytes converted; 0 when it failed
    error: str | None  # why it failed, without the path; None when converted


def convert_one(path: str, line_length: int, utf8: bool, output_type: str) -> Outcome:
    try:
        with open(path, "rb") as file:
            data = file.read(LARGEST_INPUT + 1)
        if len(data) > LARGEST_INPUT:
            return Outcome(path, 0, f"larger than the limit of {LARGEST_INPUT} bytes")
        output = convert_bytes(data, line_length, utf8)
        with open(output_path(path, output_type), "wb") as file:
            file.write(output)
    except OSError as error:
        reason = error.strerror or str(error)
        if error.filename is not None and os.fsdecode(error.filename) != path:
            reason += f": {os.fsdecode(error.filename)}"
        return Outcome(path, 0, reason)
    return Outcome(path, len(data), None)


def convert_batch(paths: list[str], line_length: int, utf8: bool, output_type: str) -> list[Outcome]:
    return [convert_one(path, line_length, utf8, output_type) for path in paths]
