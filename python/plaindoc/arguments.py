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
