from typing import Literal, overload

_Bytes = bytes | bytearray | memoryview

LARGEST_INPUT: int
SHORTEST_LINE: int
LONGEST_LINE: int
__version__: str

@overload
def convert(html: _Bytes, line_length: int = 79, utf8: Literal[False] = False) -> bytes: ...
@overload
def convert(html: str | _Bytes, line_length: int = 79, *, utf8: Literal[True]) -> str: ...
@overload
def convert(html: str | _Bytes, line_length: int, utf8: Literal[True]) -> str: ...
@overload
def convert(html: str | _Bytes, line_length: int = 79, utf8: bool = False) -> str | bytes: ...
def convert_bytes(html: str | _Bytes, line_length: int = 79, utf8: bool = False) -> bytes: ...
