"""The web pages below a folder and their output names, as plaindoc-convert -r finds
and names them: names matching the mask with letter case ignored, sorted per folder
(each folder's files, then its subfolders), hidden files and folders skipped,
symbolic links to folders not followed. Reads no file's content."""

import os
import re
from collections.abc import Callable, Iterator

WEB_PAGE_MASK = "*.htm*;*.sht*"


def mask_matcher(mask: str = WEB_PAGE_MASK) -> Callable[[str], bool]:
    """Whether a name matches one of the ";"-separated wildcards of mask ("*" any
    run, "?" one character), letter case ignored."""
    patterns = [
        "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in part)
        for part in mask.split(";")
        if part
    ]
    if not patterns:
        return lambda name: False
    regex = re.compile("|".join(f"(?:{p})" for p in patterns), re.IGNORECASE | re.DOTALL)
    return lambda name: regex.fullmatch(name) is not None


def name_order(name: str) -> tuple[str, str]:
    """Letter case ignored, the exact name breaking ties."""
    return (name.casefold(), name)


def web_pages(
    folder: str,
    mask: str = WEB_PAGE_MASK,
    on_error: Callable[[str, OSError], None] | None = None,
) -> Iterator[tuple[str, int]]:
    """(path, size) of every regular file below folder whose name matches mask, in
    the order of each folder's sorted listing, a subfolder's files in its place;
    symbolic links to regular files count as files. A folder that cannot be read is
    handed to on_error and the walk goes on; without on_error, the OSError is raised."""
    matches = mask_matcher(mask)
    try:
        with os.scandir(folder) as listing:
            entries = sorted(
                (e for e in listing if not e.name.startswith(".")),
                key=lambda e: name_order(e.name),
            )
    except OSError as error:
        if on_error is None:
            raise
        on_error(folder, error)
        return
    for entry in entries:
        if entry.is_dir(follow_symlinks=False):
            yield from web_pages(entry.path, mask, on_error)
        elif matches(entry.name) and entry.is_file():
            try:
                yield entry.path, entry.stat().st_size
            except OSError as error:  # gone since the listing
                if on_error is None:
                    raise
                on_error(entry.path, error)


def output_path(path: str, output_type: str = "txt") -> str:
    """The output file of path: the part of its name after the last "." replaced by
    output_type, or "." and output_type added to a name without "."."""
    folder, name = os.path.split(path)
    stem = name.rpartition(".")[0] if "." in name else name
    return os.path.join(folder, f"{stem}.{output_type}")
