#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite in
# build/, then the sanitizer-labelled tests again in build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

san=$root/build-sanitize
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f "$san/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$san" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DCUTDESK_SANITIZE=ON
fi
cmake --build "$san" --parallel "$jobs" --target sanitize_tests
(cd "$san" && ctest --output-on-failure --parallel "$jobs" -L sanitize --timeout 600)
