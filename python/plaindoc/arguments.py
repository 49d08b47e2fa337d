"""The command-line arguments that the Python front ends share with plaindoc-convert,
read by its own rules: argparse types that raise its messages."""

import argparse

from ._plaindoc import line_length_argument, output_type_fault


def line_length(text):
    """-w N: a sign and digits, brought into 32..250."""
    try:
        return line_length_argument(text)
    except ValueError as error:
        raise argparse.ArgumentTypeError(str(error)) from None


def output_type(text):
    """-t EXT: an extension that keeps every output in its input's folder."""
    fault = output_type_fault(text)
    if fault is not None:
        raise argparse.ArgumentTypeError(fault)
    return text


def add_choice_arguments(parser):
    """The UTF-8 mode's choices, as plaindoc-convert spells them."""
    parser.add_argument("-m", "--main-content", action="store_true",
                        help="UTF-8 mode: the page's main content only, without its menus, "
                        "headers, footers, sidebars, comments and forms")
    parser.add_argument("--no-marks", action="store_true",
                        help="UTF-8 mode: no emphasis marks and no heading decorations")
    parser.add_argument("--no-wrap", action="store_true",
                        help="UTF-8 mode: each paragraph on one line, tables at their "
                        "natural width")
    parser.add_argument("--links", choices=["inline", "end", "none"], default="inline",
                        help="UTF-8 mode: a link's target in brackets after its label "
                        "(inline, the default), a number there and the numbered targets "
                        "at the end (end), or the label alone (none)")


def choices_of(parser, args):
    """The choices as convert() takes them; a usage error, as plaindoc-convert's, without -u."""
    chosen = {"--main-content": args.main_content, "--no-marks": args.no_marks,
              "--no-wrap": args.no_wrap, "--links": args.links != "inline"}
    for option, given in chosen.items():
        if given and not args.utf8:
            parser.error(f"{option} is a choice of the UTF-8 mode and needs -u (--utf8)")
    return {"main_content": args.main_content, "marks": not args.no_marks,
            "wrap": not args.no_wrap, "links": args.links}
