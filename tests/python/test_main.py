"""python3 -m plaindoc against plaindoc-convert: the same command lines give the same
outputs, the same exit status and the same messages on standard error."""

import pathlib
import shutil
import subprocess
import sys

import pytest

from conftest import CONVERT

PAGES = {
    "a.htm": b"<h1>A</h1><p>" + b"word " * 40,
    "b.HTML": "<p>Grüße &mdash; &#8212;</p>".encode(),
    "big.htm": b"x" * 409601,
    "docs/c.html": b"<ul><li>one<li>two</ul>",
    "docs/c.shtml": b"<p>the same output as c.html",
    "docs/notes.txt": b"not a web page",
}


def run(command, cwd, stdin=b""):
    return subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, timeout=60)


@pytest.mark.parametrize(
    "args, stdin",
    [
        (["a.htm", "b.HTML"], b""),
        (["-w", "40", "-u", "-t", "out", "a.htm", "b.HTML"], b""),
        (["a.htm", "big.htm", "missing.htm"], b""),  # refused and failed: status 1
        (["docs"], b""),  # a folder without -r: status 1
        (["-r", "docs", "a.htm"], b""),
        (["-r", "--mask", "*.txt", "docs"], b""),
        (["--stdout", "-w", "32", "a.htm", "b.HTML"], b""),
        (["-"], b"<b>from</b> standard input"),
        (["-j", "2", "a.htm", "b.HTML"], b""),
        (["-u", "-m", "--no-marks", "--links=end", "a.htm", "b.HTML"], b""),
        (["-u", "--no-wrap", "--links", "none", "--stdout", "a.htm"], b""),
        (["-m", "a.htm"], b""),  # a choice of the UTF-8 mode without it: status 2
        (["-t", "htm", "-r", "docs", "b.HTML"], b""),
        (["-w", "abc", "a.htm"], b""),  # usage errors: status 2
        (["-t", "", "a.htm"], b""),
        (["-t", "x/../../escaped", "a.htm"], b""),
        (["--mask", "*", "a.htm"], b""),
        (["--no-such-option", "a.htm"], b""),
        ([], b""),
    ],
)
def test_same_as_plaindoc_convert(tmp_path, args, stdin):
    results = {}
    for name, command in [("module", [sys.executable, "-m", "plaindoc"]), ("cli", [CONVERT])]:
        root = tmp_path / name
        for page, data in PAGES.items():
            (root / page).parent.mkdir(parents=True, exist_ok=True)
            (root / page).write_bytes(data)
        done = run(command + args, root, stdin)
        outputs = {str(p.relative_to(root)): p.read_bytes()
                   for p in sorted(root.rglob("*")) if p.is_file()}
        named = [page for page in [*PAGES, "missing.htm", "docs"] if f": {page}: " in
                 done.stderr.decode()]
        # Usage errors are worded by each parser; every other message is the same.
        messages = [line.removeprefix("plaindoc-convert: ").removeprefix("python3 -m plaindoc: ")
                    for line in done.stderr.decode().splitlines()] if done.returncode != 2 else []
        results[name] = (done.returncode, done.stdout, outputs, named, messages)
        shutil.rmtree(root)
    assert results["module"] == results["cli"]


def test_help_and_version():
    for option in ["--help", "--version"]:
        done = run([sys.executable, "-m", "plaindoc", option], pathlib.Path.cwd())
        assert done.returncode == 0 and done.stdout, option
