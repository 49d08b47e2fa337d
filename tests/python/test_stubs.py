"""The type stubs as a type checker reads them: a str is taken in the UTF-8 text mode
only, as the module does at run time."""

import os
import subprocess
import sys

USES = '''
import plaindoc
a: bytes = plaindoc.convert(b"x")
b: str = plaindoc.convert("x", utf8=True)
c: str = plaindoc.convert("x", 72, True)
d: bytes = plaindoc.convert_bytes("x", utf8=True)
e: bytes = plaindoc.convert_file("page.htm")
plaindoc.convert(b"x", utf8=bool(a))
plaindoc.convert("x")  # rejected from here on
plaindoc.convert("x", 72)
plaindoc.convert("x", utf8=False)
plaindoc.convert("x", utf8=bool(a))
plaindoc.convert_bytes("x")
'''


def test_str_is_rejected_in_the_eight_bit_mode(tmp_path):
    (tmp_path / "uses.py").write_text(USES)
    package = os.path.dirname(os.path.dirname(__import__("plaindoc").__file__))
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--no-incremental", "--cache-dir", os.devnull,
         "uses.py"],
        cwd=tmp_path, capture_output=True, text=True, env={**os.environ, "MYPYPATH": package},
    )
    errors = sorted({int(line.split(":")[1]) for line in done.stdout.splitlines()
                     if ": error:" in line})
    first_rejected = USES.splitlines().index('plaindoc.convert("x")  # rejected from here on') + 1
    assert errors == list(range(first_rejected, first_rejected + 5)), done.stdout
