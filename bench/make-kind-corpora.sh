#!/usr/bin/env bash
# Builds the corpora by kind of page, from Debian's documentation packages
# (fetched with apt-get download and unpacked under DIR, nothing installed),
# each real file once, copied flat into one folder a kind, files of any size:
#   tables     API references laid out in big tables (libxml2-doc, libxmlsec1-doc)
#   legacy     pages declaring a single-byte charset: the ISO-8859-1 pages of an
#              editor's manual and others (vim-doc, scite, docbook-xsl-doc-html,
#              libxslt1-dev, libxml2-doc, xfig-doc), and the French, Czech and
#              Russian pages of aptitude's manual written out again in
#              Windows-1252, ISO-8859-2, Windows-1250, KOI8-R and Windows-1251
#              (no Debian package ships those charsets' pages)
#   multibyte  aptitude's Japanese manual in EUC-JP and Shift_JIS
#   scripts    the same aptitude manuals as published, in UTF-8: text beyond
#              ASCII throughout (Czech, Russian, Japanese)
#   manuals    manuals with many tables (postgresql-doc-15, sqlite3-doc)
# The web pages of today are read in place by bench/by-kind.sh, never copied.
# Usage: bench/make-kind-corpora.sh [DIR]   (default build/kinds)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../build/kinds}"
packages=(libxml2-doc libxmlsec1-doc vim-doc scite docbook-xsl-doc-html libxslt1-dev
  xfig-doc aptitude-doc-fr aptitude-doc-cs aptitude-doc-ru
  aptitude-doc-ja postgresql-doc-15 sqlite3-doc)
"$here/../tools/deps" dpkg-dev python3

mkdir -p "$out/debs"
rm -rf "$out/root" "$out"/{tables,legacy,multibyte,scripts,manuals}
mkdir -p "$out/root" "$out"/{tables,legacy,multibyte,scripts,manuals}
for p in "${packages[@]}"; do
  if ! ls "$out/debs/${p}_"*.deb >/dev/null 2>&1; then
    # As root, apt's download user cannot write here: apt says so and fetches
    # as root, which is what is wanted.
    (cd "$out/debs" && apt-get download "$p" 2>&1 >/dev/null | { grep -v unsandboxed || true; })
  fi
  mkdir -p "$out/root/$p"
  dpkg-deb -x "$out/debs/${p}_"*.deb "$out/root/$p"
done

# The real HTML files of a package (links left out: each file once), in name
# order, optionally under a folder of it.
pages() {
  find "$out/root/$1${2:+/$2}" -type f -name '*.htm*' | sort
}
# Copies the files named on standard input into a kind's folder, numbered on.
copy_to() {
  local kind="$1" file name n
  n=$(ls "$out/$kind" | wc -l)
  while IFS= read -r file; do
    n=$((n + 1))
    name=$(basename "$file")
    cp "$file" "$out/$kind/$(printf '%05d' "$n")-${name//[^A-Za-z0-9._-]/_}"
  done
}
# The files whose first 1024 bytes declare a charset matching the pattern.
declaring() {
  while IFS= read -r file; do
    head -c 1024 "$file" | grep -qaiE "charset=\"?($1)" && echo "$file"
  done
  return 0
}

{ pages libxml2-doc | declaring 'utf-8'; pages libxmlsec1-doc; } | copy_to tables
legacy='iso-8859-[0-9]+|windows-125[0-9]|cp125[0-9]|koi8'
for p in vim-doc scite docbook-xsl-doc-html libxslt1-dev libxml2-doc xfig-doc; do
  pages "$p" | declaring "$legacy"
done | copy_to legacy
for lang in cs ru ja; do pages "aptitude-doc-$lang"; done | copy_to scripts
{ pages postgresql-doc-15; pages sqlite3-doc; } | copy_to manuals

# A page of aptitude's manual as a legacy server would have sent it: its text
# in CHARSET, the declarations saying so, characters the charset lacks written
# as references.
recode() {
  python3 - "$@" <<'EOF'
import re, sys
charset, target = sys.argv[1], sys.argv[2]
for source in sys.argv[3:]:
    text = open(source, encoding="utf-8").read()
    text = re.sub(r'(charset=|encoding=")utf-8', lambda m: m.group(1) + charset, text, flags=re.I)
    name = source.rsplit("/", 1)[1]
    with open(f"{target}/{charset}-{name}", "wb") as out:
        out.write(text.encode(charset, "xmlcharrefreplace"))
EOF
}
mkdir -p "$out/recoded"
rm -rf "$out/recoded"/*
for pair in fr:windows-1252 cs:iso-8859-2 cs:windows-1250 ru:koi8-r ru:windows-1251 ja:euc-jp ja:shift_jis; do
  lang="${pair%%:*}" charset="${pair#*:}"
  mkdir -p "$out/recoded/$charset"
  mapfile -t files < <(pages "aptitude-doc-$lang")
  recode "$charset" "$out/recoded/$charset" "${files[@]}"
done
find "$out/recoded" -type f -name '*-*' | grep -v -e euc-jp -e shift_jis | sort | copy_to legacy
find "$out/recoded" -type f \( -path '*euc-jp*' -o -path '*shift_jis*' \) | sort | copy_to multibyte
rm -rf "$out/recoded" "$out/root"

for kind in tables legacy multibyte scripts manuals; do
  echo "$kind: $(ls "$out/$kind" | wc -l) files, $(du -sb "$out/$kind" | cut -f1) bytes"
done
