"""Plaindoc: HTML documents to plain text lines of a fixed maximum length.

convert() takes a document in memory, convert_file() reads one from a file;
``python3 -m plaindoc.dask DIR...`` converts whole trees on a Dask cluster.
"""

import os

from ._plaindoc import LARGEST_INPUT, __version__, convert, convert_bytes

__all__ = ["LARGEST_INPUT", "__version__", "convert", "convert_bytes", "convert_file"]


def read_input(path):
    """The bytes of the file at path; ValueError when it is longer than LARGEST_INPUT."""
    with open(path, "rb") as file:
        data = file.read(LARGEST_INPUT + 1)
    if len(data) > LARGEST_INPUT:
        raise ValueError(
            f"{os.fsdecode(path)}: larger than the limit of {LARGEST_INPUT} bytes"
        )
    return data


def convert_file(path, line_length=79, utf8=False, **choices):
    """Converts the HTML file at path as convert() converts its bytes.

    Returns bytes, or a str with utf8=True. The UTF-8 mode's choices (main_content,
    marks, wrap, links) are convert()'s. Raises OSError when the file cannot be
    read, ValueError when it is longer than LARGEST_INPUT bytes, line_length is
    outside 32..250 or a choice is not one.
    """
    return convert(read_input(path), line_length, utf8, **choices)
