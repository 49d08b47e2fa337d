#!/usr/bin/env bash
# The installed Python package on its own, away from the build folder: it imports,
# converts with the engine it holds, and python3 -m plaindoc.dask starts.
# Usage: installed_python.sh PREFIX PYTHON
set -euo pipefail
prefix=$1
python=$2
package=$(find "$prefix" -path '*-packages/plaindoc/__init__.py')
[ -n "$package" ] || { echo "no plaindoc package installed below $prefix"; exit 1; }
cd "$(mktemp -d)"
export PYTHONPATH=$(dirname "$(dirname "$package")")
"$python" -c '
import plaindoc, plaindoc.batches, sys
assert plaindoc.__file__.startswith(sys.argv[1]), plaindoc.__file__
assert plaindoc.convert(b"<h1>Hi</h1>") == b"-===Hi===-\r\n", plaindoc.convert(b"<h1>Hi</h1>")
' "$(dirname "$(dirname "$package")")"
"$python" -m plaindoc.dask --help | grep -q -- --scheduler
echo "the installed package converts from $(dirname "$package")"
