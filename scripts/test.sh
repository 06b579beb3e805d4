#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite in
# build/, then the sanitizer-labelled tests again in build-sanitize/ (address
# and undefined-behaviour sanitizers), then the engine's and the player's tests
# in build-tsan/ (thread sanitizer).
#
# The sanitizer builds start as soon as build/ is made, in the idle scheduling
# class: they get only the time the tests of build/ leave, never a core that a
# test wants. The end-to-end scenarios run after the other tests of build/, the
# two editors' scenarios beside each other (each editor's one at a time). Once
# they are done, whatever is left of the sanitizer builds runs at the normal
# priority: on a busy machine the idle class would otherwise starve it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh"

log=$root/build/sanitizer-builds.log
chrt --idle 0 bash "$root/scripts/build-sanitizers.sh" >"$log" 2>&1 &
builds=$!
status=0
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -LE e2e) || status=$?
(cd "$root/build" && ctest --output-on-failure --parallel 4 --timeout 600 -L e2e) || status=$?
# The builds' script and all it has started, ninja included, so that the
# compilers started from now on inherit the normal class.
descendants() { local p; for p in $(pgrep -P "$1" || true); do echo "$p"; descendants "$p"; done; }
for pid in "$builds" $(descendants "$builds"); do chrt --other -a -p 0 "$pid" >/dev/null 2>&1 || true; done
if ! wait "$builds"; then
  tail -n 60 "$log"
  echo "The sanitizer builds failed; their whole log: $log" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"

(cd "$root/build-sanitize" && ctest --output-on-failure --parallel "$jobs" -L sanitize --timeout 600)
(cd "$root/build-tsan" && ctest --output-on-failure --parallel "$jobs" -L "engine|player" -LE gl --timeout 600)
