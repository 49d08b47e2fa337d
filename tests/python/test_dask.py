"""python3 -m plaindoc.dask on a local cluster of two workers: the files that
plaindoc-convert -r takes, the same output bytes, failed files named while the rest
still converts, and a summary. The tree walk is checked on its own first."""

import os
import pathlib
import subprocess
import sys

import pytest

from conftest import CONVERT, MODES
from plaindoc.dask import parse_arguments
from plaindoc.tree import mask_matcher, output_path, web_pages


@pytest.mark.parametrize(
    "name, matches",
    [("index.html", True), ("INDEX.HTM", True), ("a.Shtml", True), ("page.htm.bak", True),
     ("notes.txt", False), ("html", False), ("x.ht", False), ("[a].html", True)],
)
def test_web_page_mask(name, matches):
    assert mask_matcher()(name) is matches


@pytest.mark.parametrize(
    "path, expected",
    [("d/a.b.htm", "d/a.b.txt"), ("d/README", "d/README.txt"), ("d/.x/y.html", "d/.x/y.txt")],
)
def test_output_path(path, expected):
    assert output_path(path) == expected


def make_tree(root: pathlib.Path) -> list[str]:
    """A tree of pages and traps; returns the pages that are converted, in order."""
    pages = {
        "b.HTML": b"<h1>Upper</h1><p>case &amp; order",
        "a.htm": b"<title>T</title><p>first " + b"word " * 40,
        "C.shtml": "<p>Grüße — &mdash; &#8212;</p>".encode(),
        "sub/deep.htm": b"<ul><li>one<li>two</ul>",
        "aa/x.htm": b"<p>a folder between files",
        "sub/inner/z.html": b'<meta charset="windows-1252"><p>\x93q\x94',
    }
    for name, data in pages.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(data)
    (root / "notes.txt").write_text("not a web page")
    (root / ".hidden.html").write_bytes(b"<p>hidden")
    (root / ".hidden").mkdir()
    (root / ".hidden" / "x.html").write_bytes(b"<p>hidden folder")
    outside = root.parent / "outside"
    outside.mkdir()
    (outside / "y.html").write_bytes(b"<p>reached through links")
    (root / "linked").symlink_to(outside, target_is_directory=True)
    (root / "link.html").symlink_to(outside / "y.html")
    (root / "big.html").write_bytes(b"x" * 409601)
    # The output of bad.html cannot be written: a folder has its name.
    (root / "bad.html").write_bytes(b"<p>bad")
    (root / "bad.txt").mkdir()
    return ["C.shtml", "a.htm", "aa/x.htm", "b.HTML", "link.html", "sub/deep.htm",
            "sub/inner/z.html"]


def test_tree_walk(tmp_path):
    root = tmp_path / "root"
    root.mkdir()
    converted = make_tree(root)
    found = [os.path.relpath(path, root) for path, _ in web_pages(str(root))]
    # Sorted per folder with letter case ignored ("b." before "ba"), a subfolder's
    # files in its place.
    assert found == ["a.htm", "aa/x.htm", "b.HTML", "bad.html", "big.html", "C.shtml",
                     "link.html", "sub/deep.htm", "sub/inner/z.html"]
    assert sorted(found) == sorted(converted + ["bad.html", "big.html"])


@pytest.mark.parametrize("utf8", MODES)
def test_dask_converts_a_tree_like_plaindoc_convert(tmp_path, utf8):
    root = tmp_path / "root"
    root.mkdir()
    converted = make_tree(root)
    mode = ["-u"] if utf8 else []
    run = subprocess.run(
        [sys.executable, "-m", "plaindoc.dask", "--workers", "2", "-w", "40", *mode, str(root)],
        capture_output=True, text=True, timeout=300,
    )
    assert run.returncode == 1, run.stderr
    assert f"{root}/big.html: larger than the limit of 409600 bytes" in run.stderr
    assert f"{root}/bad.html: Is a directory: {root}/bad.txt" in run.stderr
    assert "7 files converted" in run.stdout and "2 failed" in run.stdout
    assert "on 2 workers" in run.stdout

    # plaindoc-convert -r over the same tree takes the same files (bad.html too: its
    # output of this other type can be written) and gives the same bytes.
    reference = subprocess.run([CONVERT, "-r", "-w", "40", "-t", "expected", *mode, str(root)],
                               capture_output=True, text=True, timeout=300)
    assert reference.returncode == 1 and "big.html" in reference.stderr, reference.stderr
    expected = sorted(os.path.relpath(path, root) for path in
                      map(str, root.rglob("*.expected")))
    assert expected == sorted(output_path(name, "expected") for name in converted + ["bad.html"])
    for path in [str(root / name) for name in converted]:
        assert pathlib.Path(output_path(path)).read_bytes() == pathlib.Path(
            output_path(path, "expected")).read_bytes(), path
    for never in [".hidden.txt", ".hidden/x.txt", "linked/y.txt", "notes.txt.txt", "big.txt"]:
        assert not (root / never).exists(), never


def test_folders_are_checked_before_any_cluster(tmp_path):
    # A usage error, at once: no cluster is started for a folder that is not there.
    (tmp_path / "file.html").write_bytes(b"x")
    for folder, reason in [("missing", "no such folder"), ("file.html", "not a folder")]:
        run = subprocess.run([sys.executable, "-m", "plaindoc.dask", str(tmp_path),
                              str(tmp_path / folder)], capture_output=True, text=True, timeout=30)
        assert run.returncode == 2, run.stderr
        assert f"{tmp_path}/{folder}: {reason}" in run.stderr


def test_workers_option_and_its_old_spelling(tmp_path):
    for option in ["-n", "--workers", "-j"]:
        assert parse_arguments([option, "3", str(tmp_path)]).workers == 3
