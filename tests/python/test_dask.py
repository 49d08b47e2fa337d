"""python3 -m plaindoc.dask on a local cluster of two workers: the files that
plaindoc-convert -r takes, the same output bytes, failed files named while the rest
still converts, and a summary. The tree walk is checked on its own first."""

import os
import pathlib
import shutil
import signal
import subprocess
import sys
import threading
import time

import pytest

import plaindoc.dask
from conftest import CONVERT, MODES
from plaindoc._plaindoc import file_sizes, list_inputs, output_path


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
        "\u00e9t\u00e9.htm": "<p>accented".encode(),
        "Zed.htm": b"<p>upper case after accents",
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
    return ["C.shtml", "Zed.htm", "a.htm", "aa/x.htm", "b.HTML", "link.html", "sub/deep.htm",
            "sub/inner/z.html", "\u00e9t\u00e9.htm"]


def test_tree_walk(tmp_path):
    root = tmp_path / "root"
    root.mkdir()
    converted = make_tree(root)
    files, in_order = list_inputs([root], recursive=True)
    found = [os.path.relpath(path, root) for path, _ in files]
    # Sorted per folder with letter case ignored ("b." before "ba"), a subfolder's
    # files in its place.
    assert found == ["a.htm", "aa/x.htm", "b.HTML", "bad.html", "big.html", "C.shtml",
                     "link.html", "sub/deep.htm", "sub/inner/z.html", "Zed.htm",
                     "\u00e9t\u00e9.htm"]
    assert sorted(found) == sorted(converted + ["bad.html", "big.html"])
    assert [message for _, message in files] == [None] * len(found) and not in_order
    assert file_sizes([root / "big.html", root / "missing"]) == [409601, 0]


@pytest.mark.parametrize("utf8", MODES)
def test_dask_converts_a_tree_like_plaindoc_convert(tmp_path, utf8):
    root = tmp_path / "root"
    root.mkdir()
    converted = make_tree(root)
    mode = ["-u"] if utf8 else []
    # big.html is over the 8-bit mode's bound, far below the UTF-8 mode's.
    if utf8:
        converted.append("big.html")
    run = subprocess.run(
        [sys.executable, "-m", "plaindoc.dask", "--workers", "2", "-w", "40", *mode, str(root)],
        capture_output=True, text=True, timeout=300,
    )
    assert run.returncode == 1, run.stderr
    assert (f"{root}/big.html: This file is larger than 409600 bytes and cannot be converted."
            in run.stderr) != utf8
    assert f"{root}/bad.html: Cannot create file {root}/bad.txt: Is a directory" in run.stderr
    summary = "10 files converted" if utf8 else "9 files converted"
    assert summary in run.stdout and ("1 failed" if utf8 else "2 failed") in run.stdout
    assert "on 2 workers" in run.stdout

    # plaindoc-convert -r over the same tree takes the same files (bad.html too: its
    # output of this other type can be written) and gives the same bytes.
    reference = subprocess.run([CONVERT, "-r", "-w", "40", "-t", "expected", *mode, str(root)],
                               capture_output=True, text=True, timeout=300)
    assert reference.returncode == (0 if utf8 else 1), reference.stderr
    assert ("big.html" in reference.stderr) != utf8, reference.stderr
    expected = sorted(os.path.relpath(path, root) for path in
                      map(str, root.rglob("*.expected")))
    assert expected == sorted(output_path(name, "expected") for name in converted + ["bad.html"])
    for path in [str(root / name) for name in converted]:
        assert pathlib.Path(output_path(path)).read_bytes() == pathlib.Path(
            output_path(path, "expected")).read_bytes(), path
    for never in [".hidden.txt", ".hidden/x.txt", "linked/y.txt", "notes.txt.txt"] + (
            [] if utf8 else ["big.txt"]):
        assert not (root / never).exists(), never


def test_folders_are_checked_before_any_cluster(tmp_path):
    # A usage error, at once: no cluster is started for a folder that is not there.
    (tmp_path / "file.html").write_bytes(b"x")
    for folder, reason in [("missing", "no such folder"), ("file.html", "not a folder")]:
        run = subprocess.run([sys.executable, "-m", "plaindoc.dask", str(tmp_path),
                              str(tmp_path / folder)], capture_output=True, text=True, timeout=30)
        assert run.returncode == 2, run.stderr
        assert f"{tmp_path}/{folder}: {reason}" in run.stderr


def test_the_utf8_modes_choices_reach_the_workers(tmp_path):
    page = tmp_path / "page.html"
    page.write_bytes(b'<nav><a href="/">Home</a></nav><article><h1>Title</h1><p>The article '
                     b"itself, long enough to stand out from the menu around it.</p></article>")
    run = subprocess.run([sys.executable, "-m", "plaindoc.dask", "-n", "1", "-u", "-m",
                          "--no-marks", str(tmp_path)], capture_output=True, timeout=300)
    assert run.returncode == 0, run.stderr
    expected = subprocess.run([CONVERT, "-u", "-m", "--no-marks", "--stdout", str(page)],
                              capture_output=True, check=True).stdout
    assert (tmp_path / "page.txt").read_bytes() == expected
    assert b"Home" not in expected
    with pytest.raises(SystemExit):
        plaindoc.dask.parse_arguments(["-m", str(tmp_path)])


def test_workers_option_and_its_old_spelling(tmp_path):
    for option in ["-n", "--workers", "-j"]:
        assert plaindoc.dask.parse_arguments([option, "3", str(tmp_path)]).workers == 3


def test_dask_goes_through_a_deep_tree(tmp_path):
    folder = deepest = tmp_path / "root"
    folder.mkdir()
    for _ in range(1000):  # one by one: making them at once recurses in Python too
        deepest = deepest / "d"
        deepest.mkdir()
    (deepest / "bottom.htm").write_bytes(b"<p>the bottom")
    try:
        run = subprocess.run([sys.executable, "-m", "plaindoc.dask", "-n", "1", str(folder)],
                             capture_output=True, text=True, timeout=300)
        assert run.returncode == 0, run.stderr
        assert (deepest / "bottom.txt").read_bytes() == b"\r\nthe bottom\r\n"
    finally:  # from the bottom up: pytest's own clean-up would recurse too deep
        for name in ["bottom.htm", "bottom.txt"]:
            (deepest / name).unlink(missing_ok=True)
        while deepest != folder:
            deepest.rmdir()
            deepest = deepest.parent


# An output named like its input, or through a link, is refused; the input stays.
def test_dask_never_writes_over_its_input_or_through_a_link(tmp_path):
    (tmp_path / "page.htm").write_bytes(b"<p>the input")
    (tmp_path / "a.html").write_bytes(b"<p>a")
    (tmp_path / "notes").write_bytes(b"the link's target")
    (tmp_path / "a.htm").symlink_to(tmp_path / "notes")
    run = subprocess.run([sys.executable, "-m", "plaindoc.dask", "-n", "1", "-t", "htm",
                          str(tmp_path)], capture_output=True, text=True, timeout=300)
    assert run.returncode == 1
    assert f"page.htm: Cannot create file {tmp_path}/page.htm: Is the input file" in run.stderr
    assert f"a.htm: Cannot create file {tmp_path}/a.htm: Is a symbolic link" in run.stderr
    assert f"a.html: Cannot create file {tmp_path}/a.htm: Is another input" in run.stderr
    assert (tmp_path / "page.htm").read_bytes() == b"<p>the input"
    assert (tmp_path / "notes").read_bytes() == b"the link's target"


def test_scheduler_that_is_no_address_is_a_usage_error(tmp_path):
    run = subprocess.run([sys.executable, "-m", "plaindoc.dask", "--scheduler", "notaurl",
                          str(tmp_path)], capture_output=True, text=True, timeout=300)
    assert run.returncode == 2
    assert run.stderr.startswith("python3 -m plaindoc.dask: error: --scheduler notaurl: ")
    assert len(run.stderr.splitlines()) == 1, run.stderr


# A cluster that has lost every worker is given up on, with a message.
def test_a_cluster_without_workers_is_given_up(tmp_path, monkeypatch, capsys):
    from distributed import LocalCluster

    (tmp_path / "a.htm").write_bytes(b"<p>a")
    monkeypatch.setattr(plaindoc.dask, "WORKERLESS_SECONDS", 1)
    with LocalCluster(n_workers=0, processes=False, dashboard_address=None) as cluster:
        status = plaindoc.dask.main(["--scheduler", cluster.scheduler_address, str(tmp_path)])
    assert status == 1
    assert "no worker for 1 s; giving up with 0 files converted" in capsys.readouterr().err
    assert not (tmp_path / "a.txt").exists()


# A result lost with its worker is computed anew, which waits for a worker again:
# that wait gives up as well. The workers are lost as soon as a task has ended.
def test_a_result_lost_with_its_worker_is_given_up(tmp_path, monkeypatch, capsys):
    import distributed
    from distributed import LocalCluster

    (tmp_path / "a.htm").write_bytes(b"<p>a")
    monkeypatch.setattr(plaindoc.dask, "WORKERLESS_SECONDS", 1)
    outcome = []
    with LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                      dashboard_address=None) as cluster:
        real_wait = distributed.wait

        def wait_then_lose_the_workers(*args, **kwargs):
            done, pending = real_wait(*args, **kwargs)
            for worker in list(cluster.workers.values()) if done else []:
                cluster.sync(worker.close)
            return done, pending

        monkeypatch.setattr(distributed, "wait", wait_then_lose_the_workers)
        run = threading.Thread(daemon=True, target=lambda: outcome.append(
            plaindoc.dask.main(["--scheduler", cluster.scheduler_address, str(tmp_path)])))
        run.start()
        run.join(timeout=60)
        assert not run.is_alive(), "still waiting for a result without workers"
    assert outcome == [1]
    assert "no worker for 1 s; giving up" in capsys.readouterr().err


# Ctrl-C while the run waits for its tasks: one line, and the status of an interrupt.
def test_ctrl_c_ends_the_run_with_one_line(tmp_path):
    from distributed import LocalCluster

    (tmp_path / "a.htm").write_bytes(b"<p>a")
    with LocalCluster(n_workers=0, processes=False, protocol="tcp://", host="127.0.0.1",
                      dashboard_address=None) as cluster:
        run = subprocess.Popen([sys.executable, "-m", "plaindoc.dask", "--scheduler",
                                cluster.scheduler_address, str(tmp_path)],
                               stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 60
        while not cluster.scheduler.tasks:
            assert time.monotonic() < deadline, "the run never sent its tasks"
            time.sleep(0.05)
        run.send_signal(signal.SIGINT)
        _, err = run.communicate(timeout=60)
    assert (run.returncode, err) == (130, "python3 -m plaindoc.dask: interrupted\n")


# SIGTERM, SIGHUP or SIGQUIT between an output's hidden name and its renaming
# removes the hidden file; the old output stays whole.
@pytest.mark.parametrize("signal_name", ["SIGTERM", "SIGHUP", "SIGQUIT"])
def test_a_kill_leaves_no_hidden_file(tmp_path, signal_name):
    strace = shutil.which("strace")
    if strace is None or subprocess.run([strace, "-o", os.devnull, "true"]).returncode != 0:
        pytest.skip("no strace that may trace here")
    (tmp_path / "a.htm").write_bytes(b"<p>new")
    (tmp_path / "a.txt").write_bytes(b"old")
    run = subprocess.run([strace, "-f", "-o", os.devnull, "-e",
                          f"inject=linkat:signal={signal_name}:when=1", sys.executable, "-m",
                          "plaindoc.dask", "-n", "1", str(tmp_path)],
                         capture_output=True, text=True, timeout=300)
    assert run.returncode == 128 + getattr(signal, signal_name), run.stderr
    assert sorted(os.listdir(tmp_path)) == ["a.htm", "a.txt"]
    assert (tmp_path / "a.txt").read_bytes() == b"old"


# On a full disk the old outputs stay whole, no partial file is left, and the
# summary counts the failures. A small tmpfs is mounted in a namespace of its own.
def test_dask_on_a_full_disk_keeps_old_outputs(tmp_path):
    unshare = shutil.which("unshare")
    if unshare is None or subprocess.run([unshare, "-rm", "true"]).returncode != 0:
        pytest.skip("no user and mount namespace here to mount a small tmpfs in")
    disk = tmp_path / "disk"
    disk.mkdir()
    script = f"""
set -e
mount -t tmpfs -o size=256k tmpfs {disk}
printf '<p>%0100000d' 0 >{disk}/a.htm
printf 'old' >{disk}/a.txt
printf '<p>%0100000d' 0 >{disk}/b.htm
head -c 10m /dev/zero >{disk}/filler 2>/dev/null || true
status=0
{sys.executable} -m plaindoc.dask -j 1 {disk} || status=$?
echo "status $status"
ls -A {disk}
cat {disk}/a.txt
"""
    run = subprocess.run([unshare, "-rm", "sh", "-c", script], capture_output=True, text=True,
                         timeout=300, env=os.environ)
    assert "status 1" in run.stdout, run.stdout + run.stderr
    assert "a.htm: Stream write error: No space left on device" in run.stderr
    assert "0 files converted" in run.stdout and "2 failed" in run.stdout
    assert run.stdout.split("status 1\n")[1] == "a.htm\na.txt\nb.htm\nfiller\nold"


def converted_tree(front_end: list[str], pages: dict[str, bytes], root: pathlib.Path):
    """The files and messages that a front end leaves on a tree of pages: (status,
    {path: bytes}, sorted message lines with the root as ROOT and without the
    program's name)."""
    for name, data in pages.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(data)
    (root / "bad.txt").mkdir()  # the output of bad.html cannot be written
    done = subprocess.run([*front_end, str(root)], capture_output=True, text=True, timeout=300)
    files = {str(p.relative_to(root)): p.read_bytes() for p in root.rglob("*") if p.is_file()}
    lines = [line.replace(str(root), "ROOT").split(": ", 1)[-1] if line.startswith(
        (f"{CONVERT}: ", "plaindoc-convert: ", "python3 -m plaindoc: ")) else
        line.replace(str(root), "ROOT") for line in done.stderr.splitlines()]
    return done.returncode, files, sorted(lines)


# Names that claim one output, a page too large and an output that cannot be
# written: every front end that converts a tree leaves the same files and says the
# same about each file.
def test_front_ends_agree_on_clashing_names(tmp_path):
    pages = {
        "a.htm": b"<p>the first a",
        "a.html": b"<p>the second a",
        "sub/c.html": b"<p>c",
        "sub/c.shtml": b"<p>c again",
        "sub/d.HTM": b"<b>d</b>",
        "big.htm": b"x" * 409601,
        "bad.html": b"<p>bad",
    }
    results = {}
    for name, front_end in [
        ("cli", [CONVERT, "-r", "-w", "40"]),
        ("module", [sys.executable, "-m", "plaindoc", "-r", "-w", "40"]),
        ("dask", [sys.executable, "-m", "plaindoc.dask", "-n", "2", "-w", "40"]),
    ]:
        (tmp_path / name).mkdir()
        results[name] = converted_tree(front_end, pages, tmp_path / name)
    status, files, messages = results["cli"]
    assert status == 1
    assert files["a.txt"] == b"\r\nthe first a\r\n" and files["sub/c.txt"] == b"\r\nc\r\n"
    assert messages == sorted([
        "ROOT/a.html: Cannot create file ROOT/a.txt: Is the output of ROOT/a.htm.",
        "ROOT/sub/c.shtml: Cannot create file ROOT/sub/c.txt: Is the output of ROOT/sub/c.html.",
        "ROOT/bad.html: Cannot create file ROOT/bad.txt: Is a directory.",
        "ROOT/big.htm: This file is larger than 409600 bytes and cannot be converted. ",
        "Contact the author and ask for a better version! https://plaindoc.example.org/",
    ])
    assert results["module"] == results["cli"]
    dask_status, dask_files, dask_messages = results["dask"]
    assert (dask_status, dask_files) == (status, files)
    assert dask_messages == messages
