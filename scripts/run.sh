#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
out=$root/build/out
suite=$out/CutDeskSuite.app/CutDeskSuite
if [ -x "$suite" ]; then
  exec "$suite" "$@"
fi
echo "Built into $out."
echo "The launcher CutDeskSuite is not built yet, nor are the editors CutDesk and CutDeskLite:"
echo "what exists so far is the edit engine, the frame libraries, the helper executables and"
echo "the shared foundation, so there is nothing to start."
