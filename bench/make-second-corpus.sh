#!/usr/bin/env bash
# Builds the second corpus, for checks beyond the benchmark corpus: the pages of
# postgresql-doc-15 (installed when missing), every HTML file under /usr/share/doc
# that declares ISO-8859-1, and a Windows-1252 page with curly quotes, each real
# file once, none over 409600 bytes, copied flat into one folder.
# Usage: bench/make-second-corpus.sh [DIR]
set -euo pipefail
out="${1:-$(dirname "$0")/../build/corpus-two}"
"$(dirname "$0")/../tools/deps" postgresql-doc-15

rm -rf "$out"
mkdir -p "$out"
{
  find -L /usr/share/doc/postgresql-doc-15 -name '*.htm*' -type f -size -401k -exec realpath {} \;
  grep -rlis --include='*.htm*' 'charset=iso-8859-1' /usr/share/doc 2>/dev/null |
    while IFS= read -r f; do [ "$(stat -Lc %s "$f")" -le 409600 ] && realpath "$f"; done
} | sort -u | while IFS= read -r file; do
  n=$(($(ls "$out" | wc -l) + 1))
  name=$(basename "$file")
  cp "$file" "$out/$(printf '%05d' "$n")-${name//[^A-Za-z0-9._-]/_}"
done
printf '<html><head><meta charset="windows-1252"><title>Quotes</title></head>\n<body><p>\x93Curly\x94 quotes, an \x80 sign and a \x96 dash.</p></body></html>\n' \
  >"$out/99999-windows-1252.html"
echo "$(ls "$out" | wc -l) files, $(du -sb "$out" | cut -f1) bytes in $out"
