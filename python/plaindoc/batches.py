"""What a Dask worker runs: converts one batch of files, each output written next to
its input by plaindoc-convert's own conversion, safe writer and messages, and reports
each file's outcome instead of raising, so that one failed file never loses the
others of its batch."""

from typing import NamedTuple

from ._plaindoc import convert_input


class Outcome(NamedTuple):
    path: str
    size: int  # input bytes converted; 0 when it failed
    error: str | None  # plaindoc-convert's message, without the path; None when converted


def convert_batch(paths: list[str], line_length: int, utf8: bool, output_type: str,
                  mask: str, choices: dict | None = None) -> list[Outcome]:
    """choices: the UTF-8 mode's, as convert_input takes them (main_content, ...)."""
    return [Outcome(path, *convert_input(path, line_length, utf8, output_type, mask,
                                         **(choices or {})))
            for path in paths]
