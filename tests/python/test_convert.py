"""plaindoc.convert and convert_file: the same bytes as plaindoc-convert in both
modes, the usual Python exceptions for bad arguments, and threads that convert
side by side without mixing their documents."""

import concurrent.futures
import pathlib

import pytest

import plaindoc
from plaindoc import _plaindoc
from conftest import GOLDEN, MODES, needs_convert_utf8, plaindoc_convert

DOCUMENTS = {
    **{path.name: path.read_bytes() for path in sorted(GOLDEN.glob("*.html"))},
    "latin1": b"<p>Caf\xe9 cr\xe8me &eacute;&#233; &raquo;done&laquo; and &#8212; dash</p>",
    "utf8-text": "<h1>Überschrift</h1><p>Ein Wort — und &mdash; mehr… 日本語のテキスト</p>".encode(),
    "windows-1252": b"<p>\x93curly\x94 quotes &hellip; &rsquo;</p>",
    "meta-charset": b'<meta charset="iso-8859-1"><p>\xe0 la carte</p>',
    "script-style": b"<style>p{}</style><script>var x = 1 < 2;</script><!-- a > b --><p>text",
    "blocks": b"<div>one</div><div>two</div><dl><dt>term</dt><dd>definition</dd></dl>",
    "long-word": b"<p>" + b"x" * 600 + b" " + "é".encode() * 300,
    "empty": b"",
    "nul-bytes": b"a\0b<b>c\0</b>",
}


@pytest.mark.parametrize("utf8", MODES)
@pytest.mark.parametrize("line_length", [32, 79, 250])
@pytest.mark.parametrize("name", DOCUMENTS)
def test_bytes_equal_plaindoc_convert(name, line_length, utf8):
    html = DOCUMENTS[name]
    output = plaindoc.convert(html, line_length=line_length, utf8=utf8)
    expected = plaindoc_convert(html, line_length, utf8)
    if utf8:
        assert isinstance(output, str)
        assert output.encode() == expected
    else:
        assert output == expected


PAGE = (b'<nav><a href="/">Home</a> <a href="/w">World</a></nav><article><h1>The flood</h1>'
        b"<p>The river rose through the <em>night</em>, and by morning the lower town stood "
        b'in water; see <a href="https://example.org/r">the report</a>.</p></article>'
        b'<footer><a href="/c">Contact</a></footer>')


@pytest.mark.parametrize("choices, options", [
    ({"main_content": True}, ["-m"]),
    ({"marks": False, "wrap": False}, ["--no-marks", "--no-wrap"]),
    ({"links": "end"}, ["--links=end"]),
    ({"main_content": True, "marks": False, "links": "none"},
     ["--main-content", "--no-marks", "--links", "none"]),
])
def test_choices_equal_plaindoc_convert(choices, options):
    expected = plaindoc_convert(PAGE, 40, True, options)
    assert plaindoc.convert(PAGE, 40, True, **choices).encode() == expected
    assert plaindoc.convert_bytes(PAGE, 40, utf8=True, **choices) == expected


def test_choices_need_the_utf8_mode_and_a_known_links():
    with pytest.raises(ValueError, match="choices of the UTF-8 mode"):
        plaindoc.convert(PAGE, main_content=True)
    with pytest.raises(ValueError, match="'inline', 'end' or 'none', not 'all'"):
        plaindoc.convert(PAGE, utf8=True, links="all")
    with pytest.raises(TypeError):
        plaindoc.convert(PAGE, 79, True, True)  # choices are keywords only


@needs_convert_utf8
def test_str_is_taken_as_decoded_text():
    # A str's meta charset no longer applies: it is text already.
    text = '<meta charset="iso-8859-1"><p>Grüße — “quoted”</p>'
    assert plaindoc.convert(text, utf8=True).encode() == plaindoc_convert(
        text.replace("iso-8859-1", "utf-8").encode(), utf8=True
    )


def test_output_types_and_bytes_like_inputs():
    html = b"<h1>Hi</h1>"
    expected = plaindoc.convert(html)
    assert isinstance(expected, bytes) and expected.endswith(b"\r\n")
    assert plaindoc.convert(bytearray(html)) == expected
    assert plaindoc.convert(memoryview(html)) == expected
    assert plaindoc.convert(html, 79, False) == expected
    assert isinstance(plaindoc.convert(html, utf8=True), str)
    assert plaindoc.convert_bytes("<b>x</b>", utf8=True) == plaindoc.convert(b"<b>x</b>")


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: plaindoc.convert("<p>text</p>"), TypeError, ["str", "utf8=True"]),
        (lambda: plaindoc.convert(42), TypeError, ["bytes", "int"]),
        (lambda: plaindoc.convert(None, utf8=True), TypeError, ["str", "NoneType"]),
        (lambda: plaindoc.convert(b"", line_length="79"), TypeError, ["line_length"]),
        (lambda: plaindoc.convert(b"", line_length=31), ValueError, ["32..250", "31"]),
        (lambda: plaindoc.convert(b"", line_length=251), ValueError, ["32..250", "251"]),
        (lambda: plaindoc.convert(b"", line_length=2**31), ValueError, ["32..250", "2147483648"]),
        (lambda: plaindoc.convert_file(2), TypeError, ["int"]),  # never a descriptor
        (lambda: plaindoc.convert_file(None), TypeError, ["NoneType"]),
        (lambda: plaindoc.convert(b"x" * 409601), ValueError, ["409601", "409600"]),
    ],
    ids=["str-8bit", "int", "none", "line-length-str", "too-short", "too-long",
         "line-length-huge", "path-int", "path-none", "too-large"],
)
def test_bad_arguments_raise(call, error, words):
    with pytest.raises(error) as raised:
        call()
    for word in words:
        assert word in str(raised.value)


def test_largest_input_converts():
    html = b"<p>" + b"word " * ((plaindoc.LARGEST_INPUT - 3) // 5)
    html += b"x" * (plaindoc.LARGEST_INPUT - len(html))
    assert plaindoc.convert(html) == plaindoc_convert(html)


@needs_convert_utf8
def test_utf8_mode_takes_pages_over_the_8_bit_bound():
    # 900,000 bytes: in memory, and through plaindoc-convert's standard input.
    assert _plaindoc.LARGEST_UTF8_INPUT == 1 << 30
    html = "<p>" + "é " * 225_000
    assert plaindoc.convert(html, utf8=True).count("é") == 225_000
    assert plaindoc.convert_bytes(html.encode(), utf8=True) == plaindoc_convert(
        html.encode(), 79, True)


@pytest.mark.parametrize("utf8", [False, True])
def test_convert_file(tmp_path, utf8):
    path = tmp_path / "page.html"
    path.write_bytes(DOCUMENTS["latin1"])
    output = plaindoc.convert_file(path, 40, utf8)
    assert output == plaindoc.convert(DOCUMENTS["latin1"], 40, utf8)
    assert plaindoc.convert_file(str(path), line_length=40, utf8=utf8) == output


def test_convert_file_errors(tmp_path):
    with pytest.raises(FileNotFoundError):
        plaindoc.convert_file(tmp_path / "missing.html")
    with pytest.raises(IsADirectoryError):
        plaindoc.convert_file(tmp_path)
    big = tmp_path / "big.html"
    big.write_bytes(b"x" * (plaindoc.LARGEST_INPUT + 1))
    with pytest.raises(ValueError, match="big.html.*409600"):
        plaindoc.convert_file(big)


def test_threads_convert_their_own_documents():
    # Each thread keeps a converter of its own; mixed options and documents must
    # never meet.
    jobs = [(html, length, utf8) for html in DOCUMENTS.values() for length in (32, 61, 79)
            for utf8 in (False, True)] * 4
    expected = [plaindoc.convert(*job) for job in jobs]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        assert list(pool.map(lambda job: plaindoc.convert(*job), jobs)) == expected


def test_stubs_name_every_public_name():
    stub = (pathlib.Path(plaindoc.__file__).parent / "__init__.pyi").read_text()
    for name in plaindoc.__all__ + ["read_input"]:
        assert name in stub, name
    assert plaindoc.convert.__doc__ and plaindoc.convert_file.__doc__
