#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite in
# build/, then the sanitizer-labelled tests again in build-sanitize/ (address
# and undefined-behaviour sanitizers), then the engine's and the player's tests
# in build-tsan/ (thread sanitizer).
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

tsan=$root/build-tsan
if [ ! -f "$tsan/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$tsan" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DCUTDESK_TSAN=ON
fi
cmake --build "$tsan" --parallel "$jobs" --target tsan_tests
(cd "$tsan" && ctest --output-on-failure --parallel "$jobs" -L "engine|player" -LE gl --timeout 600)
