"""What the Python tests share: plaindoc-convert of the same build, run on the same
bytes, and whether it has the UTF-8 mode yet."""

import functools
import os
import pathlib
import subprocess

import pytest

CONVERT = os.environ["PLAINDOC_CONVERT"]
GOLDEN = pathlib.Path(__file__).resolve().parent.parent / "golden"


@functools.cache
def convert_has_utf8() -> bool:
    help_text = subprocess.run([CONVERT, "--help"], capture_output=True, text=True).stdout
    return "--utf8" in help_text


# The UTF-8 cases compare with plaindoc-convert -u, which comes with the UTF-8 mode.
needs_convert_utf8 = pytest.mark.skipif(
    not convert_has_utf8(), reason="plaindoc-convert has no --utf8 yet"
)

MODES = [
    pytest.param(False, id="8-bit"),
    pytest.param(True, id="utf8", marks=needs_convert_utf8),
]


def plaindoc_convert(html: bytes, line_length: int = 79, utf8: bool = False,
                     options: list[str] | None = None) -> bytes:
    """plaindoc-convert's output for html, through standard input and output."""
    command = [CONVERT, "-w", str(line_length)] + (["-u"] if utf8 else []) + (options or []) + ["-"]
    return subprocess.run(command, input=html, capture_output=True, check=True).stdout
