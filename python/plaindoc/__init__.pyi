import os
from typing import Literal, overload

from ._plaindoc import LARGEST_INPUT as LARGEST_INPUT
from ._plaindoc import __version__ as __version__
from ._plaindoc import convert as convert
from ._plaindoc import convert_bytes as convert_bytes

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]

def read_input(path: _Path) -> bytes: ...
@overload
def convert_file(path: _Path, line_length: int = 79, utf8: Literal[False] = False) -> bytes: ...
@overload
def convert_file(
    path: _Path, line_length: int = 79, *, utf8: Literal[True], main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: Literal["inline", "end", "none"] = "inline",
) -> str: ...
@overload
def convert_file(
    path: _Path, line_length: int, utf8: Literal[True], *, main_content: bool = False,
    marks: bool = True, wrap: bool = True, links: Literal["inline", "end", "none"] = "inline",
) -> str: ...
@overload
def convert_file(path: _Path, line_length: int = 79, utf8: bool = False) -> str | bytes: ...
