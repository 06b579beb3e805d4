#!/usr/bin/env bash
# Configures and builds the sanitizer tests: the address and
# undefined-behaviour set in build-sanitize/, the thread set in build-tsan/.
# Usage: build-sanitizers.sh [--address-done FILE]: FILE is made once the
# address set is built, so its tests can start while the thread set builds.
set -euo pipefail
address_done=
if [ "${1:-}" = --address-done ]; then
  address_done=${2:?usage: build-sanitizers.sh [--address-done FILE]}
fi
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
gen=()
# Line tables are all the sanitizers' reports need (-g1 instead of -g).
lines=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
# The media fixtures are the suite build's (scripts/test.sh tests it first):
# made once for all three builds.
fixtures=(-DCUTDESK_FIXTURE_DIR="${CUTDESK_BUILD_DIR:-$root/build}/fixtures")
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
san=$root/build-sanitize
tsan=$root/build-tsan
if [ ! -f "$san/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$san" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON "${lines[@]}" "${fixtures[@]}" -DCUTDESK_SANITIZE=ON
fi
cmake --build "$san" --parallel "$jobs" --target sanitize_tests
[ -z "$address_done" ] || : >"$address_done"
if [ ! -f "$tsan/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$tsan" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON "${lines[@]}" "${fixtures[@]}" -DCUTDESK_TSAN=ON
fi
cmake --build "$tsan" --parallel "$jobs" --target tsan_tests
