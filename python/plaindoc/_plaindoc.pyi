import os
from typing import Literal, overload

_Bytes = bytes | bytearray | memoryview
_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Links = Literal["inline", "end", "none"]

LARGEST_INPUT: int  # the 8-bit mode's bound, in bytes
LARGEST_UTF8_INPUT: int  # the UTF-8 mode's
SHORTEST_LINE: int
LONGEST_LINE: int
DEFAULT_LINE_LENGTH: int
DEFAULT_OUTPUT_TYPE: str
WEB_PAGE_MASK: str
__version__: str

def too_large_message(utf8: bool = False) -> str: ...

# A str is taken in the UTF-8 text mode only: the 8-bit mode works on bytes.
# main_content, marks, wrap and links are the UTF-8 mode's choices.
@overload
def convert(html: _Bytes, line_length: int = 79, utf8: Literal[False] = False) -> bytes: ...
@overload
def convert(
    html: str | _Bytes, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert(
    html: str | _Bytes, line_length: int, utf8: Literal[True], *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert(
    html: _Bytes, line_length: int = 79, utf8: bool = False, *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str | bytes: ...
@overload
def convert_bytes(html: _Bytes, line_length: int = 79, utf8: bool = False) -> bytes: ...
@overload
def convert_bytes(
    html: str | _Bytes, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> bytes: ...
@overload
def convert_bytes(
    html: str | _Bytes, line_length: int, utf8: Literal[True], *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> bytes: ...
@overload
def convert_file(path: _Path, line_length: int = 79, utf8: Literal[False] = False) -> bytes: ...
@overload
def convert_file(
    path: _Path, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert_file(
    path: _Path, line_length: int, utf8: Literal[True], *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert_file(
    path: _Path, line_length: int = 79, utf8: bool = False, *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str | bytes: ...
def read_input(path: _Path, utf8: bool = False) -> bytes: ...

# The run of plaindoc-convert, step by step: its inputs, and one input converted.
def list_inputs(
    files: list[_Path], recursive: bool = False, mask: str = ..., output_type: str = "txt",
    to_stdout: bool = False,
) -> tuple[list[tuple[str, str | None]], bool]: ...
def convert_input(
    path: _Path, line_length: int = 79, utf8: bool = False, output_type: str = "txt",
    mask: str = ..., to_stdout: bool = False, stdout: int = 1, *, main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> tuple[int, str | None]: ...
def file_sizes(paths: list[_Path]) -> list[int]: ...
def output_path(path: _Path, output_type: str = "txt") -> str: ...
def line_length_argument(text: str) -> int: ...
def output_type_fault(text: str) -> str | None: ...
def end_writes_on_signals() -> None: ...
def end_interrupted() -> None: ...
