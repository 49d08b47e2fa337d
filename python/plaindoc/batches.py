"""What a Dask worker runs: converts one batch of files, each output written next to
its input by plaindoc-convert's own conversion and safe writer, and reports each
file's outcome instead of raising, so that one failed file never loses the others
of its batch."""

from typing import NamedTuple

from ._plaindoc import LARGEST_INPUT, convert_to_file, output_path


class Outcome(NamedTuple):
    path: str
    size: int  # input bytes converted; 0 when it failed
    error: str | None  # why it failed, without the path; None when converted


def convert_one(path: str, line_length: int, utf8: bool, output_type: str,
                choices: dict | None = None) -> Outcome:
    """choices: the UTF-8 mode's, as convert_to_file takes them (main_content, ...)."""
    try:
        size = convert_to_file(path, output_path(path, output_type), line_length, utf8,
                               **(choices or {}))
    except OSError as error:
        return Outcome(path, 0, str(error))
    if size < 0:
        return Outcome(path, 0, f"larger than the limit of {LARGEST_INPUT} bytes")
    return Outcome(path, size, None)


def convert_batch(paths: list[str], line_length: int, utf8: bool, output_type: str,
                  choices: dict | None = None) -> list[Outcome]:
    return [convert_one(path, line_length, utf8, output_type, choices) for path in paths]
