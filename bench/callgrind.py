"""The instructions one whole process executes, as callgrind counts them."""

import pathlib
import subprocess
import tempfile


def instructions(argv, what):
    """Runs argv under callgrind, its output dropped; `what` names the run in the error."""
    with tempfile.NamedTemporaryFile(prefix="callgrind.") as out:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}", *argv],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        for line in pathlib.Path(out.name).read_text().splitlines():
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"callgrind gave no count for {what}")
