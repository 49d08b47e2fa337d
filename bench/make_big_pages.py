#!/usr/bin/env python3
"""Writes the big pages of bench/big_pages.py into DIR (default build/big-pages).

Usage: bench/make_big_pages.py [DIR]

- today-400k.html, today-2m.html, today-20m.html: pages of today's kind, built of
  the structures web pages are made of, in about their shares of the bytes: inline
  scripts and JSON data (about a third), style sheets, markup (menus, cards with
  images and icons, forms, tables, data attributes) and some text, a little of it
  beyond ASCII.
- text-400k.html, text-20m.html: pure text, paragraphs of words and nothing else.
The same bytes every time (a seeded generator); each page as large as its name
says or a little less, the 400 KB pages within the bound of 409600 bytes.
"""

import pathlib
import random
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent
SIZES = {"400k": 400_000, "2m": 2_000_000, "20m": 20_000_000}
WORDS = ("the of and a to in is you that it he was for on are as with his they at be this "
         "from have or by one had not but what all were when we there can an your which their "
         "said if do will each about how up out them then she many some so these would other "
         "into has more her two like him see time could no make than first been its who now "
         "people my made over did down only way find use may water long little very after "
         "words called just where most know café naïve über façade “quoted” — 東京 日本語 "
         "Zürich résumé").split()


def sentence(rng, words):
    text = " ".join(rng.choice(WORDS) for _ in range(words))
    return text[0].upper() + text[1:] + rng.choice(".!?.")


def paragraph(rng):
    return " ".join(sentence(rng, rng.randint(6, 18)) for _ in range(rng.randint(2, 6)))


def identifier(rng):
    return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz_$") for _ in range(rng.randint(1, 6)))


def script(rng):
    """Minified code as bundlers write it, "</" escaped inside its strings."""
    parts = []
    for _ in range(rng.randint(20, 60)):
        a, b, c = identifier(rng), identifier(rng), identifier(rng)
        parts.append(rng.choice((
            f'var {a}=function({b},{c}){{return {b}&&{b}.{c}<3?"<span>"+{c}+"<\\/span>":{b}||{c}}};',
            f'{a}.prototype.{b}=function(){{for(var i=0;i<this.{c}.length;i++)if(this.{c}[i]>0)break;return i}};',
            f'window.{a}=window.{a}||[];{a}.push({{"event":"{b}","id":{rng.randint(0, 99999)}}});',
            f'document.querySelector(".{a}")&&document.querySelector(".{a}").addEventListener("click",function(e){{e.preventDefault();{b}(e.target)}});',
            f'if({a}<{b}&&{b}>{c}){{{a}={c}}}else{{{c}=\'<div class="{a}"><\\/div>\'}}',
        )))
    return "<script>" + "".join(parts) + "</script>\n"


def json_data(rng):
    items = ",".join(f'{{"id":{rng.randint(0, 10**6)},"title":"{sentence(rng, 6)}","url":"/a/{identifier(rng)}"}}'
                     for _ in range(rng.randint(10, 30)))
    return f'<script type="application/json" id="{identifier(rng)}">{{"items":[{items}]}}</script>\n'


def style(rng):
    rules = "".join(f".{identifier(rng)}-{identifier(rng)}{{margin:{rng.randint(0, 20)}px;color:#{rng.randint(0, 0xFFFFFF):06x};"
                    f"display:{rng.choice(('flex', 'block', 'none', 'grid'))}}}"
                    for _ in range(rng.randint(20, 60)))
    return f"<style>{rules}@media (max-width:600px){{.{identifier(rng)}{{display:none}}}}</style>\n"


def menu(rng):
    items = "".join(f'<li class="nav-item" data-id="{rng.randint(0, 9999)}"><a class="nav-link" href="/{identifier(rng)}/'
                    f'{identifier(rng)}" data-track="menu">{sentence(rng, 2)[:-1]}</a></li>'
                    for _ in range(rng.randint(5, 15)))
    return f'<nav class="menu" aria-label="main"><ul class="nav">{items}</ul></nav>\n'


def card(rng):
    name = identifier(rng)
    return (f'<div class="card card-{name}" data-component="teaser"><a href="/story/{name}" class="card-link">'
            f'<picture><source srcset="/img/{name}.webp 1x, /img/{name}@2x.webp 2x" type="image/webp">'
            f'<img src="/img/{name}.jpg" alt="{sentence(rng, 4)[:-1]}" loading="lazy" width="320" height="180"></picture>'
            f'<svg viewBox="0 0 24 24" width="16" height="16" aria-hidden="true"><path d="M{rng.randint(0, 24)} '
            f'{rng.randint(0, 24)}l5 5-5 5z"/></svg><h3 class="card-title">{sentence(rng, 7)}</h3></a>'
            f'<span class="card-date">{rng.randint(1, 28)} May</span></div>\n')


def article(rng):
    paragraphs = "".join(f"<p>{paragraph(rng)} <a href=\"/w/{identifier(rng)}\">{sentence(rng, 3)[:-1]}</a>"
                         f" <em>{sentence(rng, 3)}</em></p>\n" for _ in range(rng.randint(2, 5)))
    return f'<article class="story"><h2>{sentence(rng, 6)}</h2>\n{paragraphs}</article>\n'


def form(rng):
    return (f'<form class="search" action="/search" method="get"><label for="{identifier(rng)}">Search</label>'
            f'<input type="search" name="q" placeholder="Search" autocomplete="off"><select name="c">'
            + "".join(f"<option value=\"{i}\">{sentence(rng, 2)[:-1]}</option>" for i in range(rng.randint(3, 8)))
            + '</select><button type="submit">Go</button></form>\n')


def table(rng):
    rows = "".join("<tr>" + "".join(f"<td>{rng.randint(0, 9999)}</td>" for _ in range(4)) + f"<td>{sentence(rng, 3)}</td></tr>"
                   for _ in range(rng.randint(3, 10)))
    return f'<table class="data"><thead><tr><th>A</th><th>B</th><th>C</th><th>D</th><th>Note</th></tr></thead><tbody>{rows}</tbody></table>\n'


def comment(rng):
    return f"<!-- {identifier(rng)} slot {rng.randint(0, 999)} -->\n"


# Each structure with its weight in the draw.
TODAY = ((script, 3), (json_data, 1), (style, 2), (menu, 3), (card, 8), (article, 5), (form, 1),
         (table, 1), (comment, 2))


def fill(out, size, tail, pieces):
    """Appends pieces while the page, with its tail, stays within size."""
    length = sum(len(p.encode()) for p in out)
    budget = size - len(tail.encode())
    for piece in pieces:
        n = len(piece.encode())
        if length + n > budget:
            break
        out.append(piece)
        length += n
    out.append(tail)
    return "".join(out).encode()


def today_page(size):
    rng = random.Random(size)
    head = ('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width, initial-scale=1">'
            "<title>A page of today</title>\n")
    functions = [f for f, _ in TODAY]
    weights = [w for _, w in TODAY]

    def pieces():
        yield style(rng)
        yield script(rng)
        yield "</head><body>\n"
        while True:
            yield rng.choices(functions, weights)[0](rng)

    return fill([head], size, "</body></html>\n", pieces())


def text_page(size):
    rng = random.Random(size)

    def pieces():
        while True:
            yield f"<p>{paragraph(rng)}\n"

    return fill(['<!DOCTYPE html><html><head><meta charset="utf-8"><title>Text</title></head><body>\n'],
                size, "</body></html>\n", pieces())


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else REPO / "build" / "big-pages")
    out.mkdir(parents=True, exist_ok=True)
    pages = {f"today-{name}.html": (today_page, size) for name, size in SIZES.items()}
    pages.update({f"text-{name}.html": (text_page, SIZES[name]) for name in ("400k", "20m")})
    for name, (make, size) in pages.items():
        data = make(size)
        (out / name).write_bytes(data)
        print(f"{out / name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
