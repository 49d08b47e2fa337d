#!/usr/bin/env bash
# Installs the build afresh into ROOT (as `cmake --install` would under /usr)
# and checks that every installed piece is where the desktop and man look for
# it: the programs, the guide, the manual pages, the licence, the changelog, the
# shell completion and, with the window, its desktop entry, metainfo and icons,
# the entry naming the installed program and icon.
# Usage: install_tree.sh BUILD-DIR ROOT [window]
set -euo pipefail
build=$1
root=$2
window=${3:-}

rm -rf "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

expected=(
  bin/plaindoc-convert
  share/doc/plaindoc/PLAINDOC.TXT
  share/doc/plaindoc/plaindoc-window.png
  share/man/man1/plaindoc-convert.1.gz
  share/doc/plaindoc/copyright
  share/doc/plaindoc/changelog.gz
  share/bash-completion/completions/plaindoc-convert
)
if [ "$window" = window ]; then
  expected+=(
    bin/plaindoc
    share/man/man1/plaindoc.1.gz
    share/applications/plaindoc.desktop
    share/metainfo/org.example.plaindoc.metainfo.xml
    share/icons/hicolor/32x32/apps/plaindoc.png
    share/icons/hicolor/scalable/apps/plaindoc.svg
  )
fi

failed=0
for file in "${expected[@]}"; do
  if [ ! -s "$usr/$file" ]; then
    echo "missing or empty: /usr/$file"
    failed=1
  fi
done
for program in plaindoc plaindoc-convert; do
  if [ -e "$usr/bin/$program" ] && [ ! -x "$usr/bin/$program" ]; then
    echo "not executable: /usr/bin/$program"
    failed=1
  fi
done

if [ "$window" = window ] && [ -e "$usr/share/applications/plaindoc.desktop" ]; then
  entry=$usr/share/applications/plaindoc.desktop
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  if [ ! -x "$usr/bin/$exec_program" ]; then
    echo "the desktop entry starts '$exec_program', which is not installed in /usr/bin"
    failed=1
  fi
  for size in 32x32 scalable; do
    if ! ls "$usr/share/icons/hicolor/$size/apps/$icon".* >/dev/null 2>&1; then
      echo "the desktop entry's icon '$icon' is not installed in hicolor/$size"
      failed=1
    fi
  done
fi
exit "$failed"
