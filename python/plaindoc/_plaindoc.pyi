import os
from typing import Literal, overload

_Bytes = bytes | bytearray | memoryview
_Links = Literal["inline", "end", "none"]

LARGEST_INPUT: int  # the 8-bit mode's bound, in bytes
LARGEST_UTF8_INPUT: int  # the UTF-8 mode's
SHORTEST_LINE: int
LONGEST_LINE: int
DEFAULT_LINE_LENGTH: int
DEFAULT_TYPE: str
__version__: str

def too_large_message(utf8: bool = False) -> str: ...

# A str is taken in the UTF-8 text mode only: the 8-bit mode works on bytes.
# main_content, marks, wrap and links are the UTF-8 mode's choices.
@overload
def convert(html: _Bytes, line_length: int = 79, utf8: Literal[False] = False) -> bytes: ...
@overload
def convert(
    html: str | _Bytes, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert(
    html: str | _Bytes, line_length: int, utf8: Literal[True], *, main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str: ...
@overload
def convert(
    html: _Bytes, line_length: int = 79, utf8: bool = False, *, main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> str | bytes: ...
@overload
def convert_bytes(html: _Bytes, line_length: int = 79, utf8: bool = False) -> bytes: ...
@overload
def convert_bytes(
    html: str | _Bytes, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> bytes: ...
@overload
def convert_bytes(
    html: str | _Bytes, line_length: int, utf8: Literal[True], *, main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> bytes: ...

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]

WEB_PAGE_MASK: str

def web_pages(
    folder: _Path, mask: str = ...
) -> tuple[list[tuple[str, int]], list[tuple[str, str]]]: ...
def output_path(path: _Path, output_type: str = "txt") -> str: ...
def convert_to_file(
    path: _Path, output: _Path, line_length: int = 79, utf8: bool = False, *,
    main_content: bool = False, marks: bool = True, wrap: bool = True, links: _Links = "inline",
) -> int: ...
