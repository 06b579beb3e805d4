#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
out=$root/build/out
suite=$out/CutDeskSuite.app/CutDeskSuite
if [ ! -x "$suite" ]; then
  echo "The launcher was not built: $suite is missing." >&2
  exit 1
fi
# The launcher offers the editions found in its bundle's "Suite" folder.
exec "$suite" "$@"
