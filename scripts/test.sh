#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite in
# build/, then the sanitizer-labelled tests again in build-sanitize/ (address
# and undefined-behaviour sanitizers), then the engine's and the player's tests
# in build-tsan/ (thread sanitizer).
#
# The sanitizer builds start as soon as build/ is made, at a lower priority:
# the tests of build/ come first, but a busy machine cannot starve the builds.
# The end-to-end scenarios run after the other tests of build/, the two
# editors' scenarios beside each other (each editor's one at a time), while
# the sanitizer sets run at the same lower priority and give way to them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh"

log=$root/build/sanitizer-builds.log
nice -n 10 bash "$root/scripts/build-sanitizers.sh" >"$log" 2>&1 &
builds=$!
status=0
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -LE e2e) || status=$?

e2e_log=$root/build/e2e.log
(cd "$root/build" && ctest --output-on-failure --parallel 4 --timeout 600 -L e2e) >"$e2e_log" 2>&1 &
e2e=$!
built=0
wait "$builds" || built=$?
if [ "$built" -eq 0 ]; then
  (cd "$root/build-sanitize" && nice -n 10 ctest --output-on-failure --parallel "$jobs" -L sanitize --timeout 600) ||
    status=1
  (cd "$root/build-tsan" && nice -n 10 ctest --output-on-failure --parallel "$jobs" -L "engine|player" -LE gl \
    --timeout 600) || status=1
fi
e2e_status=0
wait "$e2e" || e2e_status=$?
cat "$e2e_log"
[ "$e2e_status" -eq 0 ] || status=$e2e_status
if [ "$built" -ne 0 ]; then
  tail -n 60 "$log"
  echo "The sanitizer builds failed; their whole log: $log" >&2
  exit 1
fi
exit "$status"
