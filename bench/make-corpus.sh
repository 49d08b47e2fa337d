#!/usr/bin/env bash
# Builds the benchmark corpus: the HTML files of a few Debian documentation
# packages (installed when missing), each real file once, none over 409600 bytes,
# copied flat into one folder. Usage: bench/make-corpus.sh [DIR]
set -euo pipefail
out="${1:-$(dirname "$0")/../build/corpus}"
packages=(python3.11-doc cmake-doc git-doc debian-reference-en developers-reference maint-guide)
folders=(python3.11 cmake-data git debian-reference-en developers-reference maint-guide)

"$(dirname "$0")/../tools/deps" "${packages[@]}"

rm -rf "$out"
mkdir -p "$out"
n=0
for f in "${folders[@]}"; do
  find -L "/usr/share/doc/$f" -name '*.htm*' -type f -size -401k -exec realpath {} \;
done | sort -u | while IFS= read -r file; do
  n=$((n + 1))
  name=$(basename "$file")
  cp "$file" "$out/$(printf '%05d' "$n")-${name//[^A-Za-z0-9._-]/_}"
done
echo "$(ls "$out" | wc -l) files, $(du -sb "$out" | cut -f1) bytes in $out"
