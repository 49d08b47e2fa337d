"""The UTF-8 mode's choices on a command line, as plaindoc-convert spells them:
-m/--main-content, --no-marks, --no-wrap and --links=inline|end|none."""


def add_choice_arguments(parser):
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
    """The choices as convert() takes them; a usage error without -u."""
    chosen = {"--main-content": args.main_content, "--no-marks": args.no_marks,
              "--no-wrap": args.no_wrap, "--links": args.links != "inline"}
    for option, given in chosen.items():
        if given and not args.utf8:
            parser.error(f"{option} is a choice of the UTF-8 mode and needs -u (--utf8)")
    return {"main_content": args.main_content, "marks": not args.no_marks,
            "wrap": not args.no_wrap, "links": args.links}
