#!/bin/sh
# The package's strip: what Debian's own packaging strips besides the symbols, the
# compiler's .comment and .note sections, which nothing at run time reads.
exec strip --remove-section=.comment --remove-section=.note "$@"
