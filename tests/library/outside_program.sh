#!/usr/bin/env bash
# Builds a program outside the repository against the installed library, once with
# find_package(Plaindoc) and once with pkg-config, and checks that both convert as
# plaindoc-convert does and refuse an input over the limit.
# Usage: outside_program.sh PREFIX SOURCE-DIR WORK-DIR PLAINDOC-CONVERT
set -euo pipefail
prefix=$1
source=$2
work=$3
convert=$4
rm -rf "$work"
mkdir -p "$work"

pc=$(find "$prefix" -name plaindoc.pc -path '*/pkgconfig/*')
[ -n "$pc" ] || { echo "no plaindoc.pc installed below $prefix"; exit 1; }
libdir=$(dirname "$(dirname "$pc")")
for file in include/plaindoc/plaindoc.h include/plaindoc/limits.h include/plaindoc/text_mode.h; do
  [ -s "$prefix/$file" ] || { echo "missing: $prefix/$file"; exit 1; }
done
soname=$(objdump -p "$libdir/libplaindoc.so" | sed -n 's/^ *SONAME *//p')
[ "$soname" = libplaindoc.so.1 ] || { echo "soname '$soname', not libplaindoc.so.1"; exit 1; }

cmake -S "$source" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --exact-version=1.2.0 plaindoc
g++ -std=c++17 -o "$work/pkg-config-user" "$source/main.cpp" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs plaindoc)

html='<title>Outside</title><h2>Built</h2><p>Against the <b>installed</b> library, &lt;both ways&gt;.'
expected=$(printf '%s' "$html" | "$convert" -w 40 - | od -c)
for user in "$work/cmake/plaindoc_user" "$work/pkg-config-user"; do
  actual=$(printf '%s' "$html" | LD_LIBRARY_PATH=$libdir "$user" 40 | od -c)
  [ "$actual" = "$expected" ] || { echo "$user converted wrongly:"; echo "$actual"; exit 1; }
  if head -c 409601 /dev/zero | LD_LIBRARY_PATH=$libdir "$user" 2>"$work/error"; then
    echo "$user converted an input over the limit"; exit 1
  fi
  grep -q "limit 409600" "$work/error" || { cat "$work/error"; exit 1; }
done
echo "both outside programs convert through $libdir/libplaindoc.so"
