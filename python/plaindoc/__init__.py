"""Plaindoc: HTML documents to plain text lines of a fixed maximum length.

convert() takes a document in memory, convert_file() reads one from a file;
``python3 -m plaindoc FILE...`` converts files as plaindoc-convert does, and
``python3 -m plaindoc.dask DIR...`` converts whole trees on a Dask cluster.
"""

from ._plaindoc import LARGEST_INPUT, LARGEST_UTF8_INPUT, __version__, convert, convert_bytes, convert_file
from ._plaindoc import read_input  # noqa: F401  (the file's bytes, as convert_file reads them)

__all__ = ["LARGEST_INPUT", "LARGEST_UTF8_INPUT", "__version__", "convert", "convert_bytes", "convert_file"]
