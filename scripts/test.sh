#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite in
# build/, then the sanitizer-labelled tests again in build-sanitize/ (address
# and undefined-behaviour sanitizers), then the engine's and the player's tests
# in build-tsan/ (thread sanitizer).
#
# The end-to-end scenarios run one at a time after the other tests of build/.
# They leave most cores idle, so the sanitizer builds are made meanwhile in the
# idle scheduling class: they get only the time the scenarios leave, never a
# core that a scenario's application wants.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -LE e2e)

log=$root/build/sanitizer-builds.log
chrt --idle 0 bash "$root/scripts/build-sanitizers.sh" >"$log" 2>&1 &
builds=$!
e2e=0
(cd "$root/build" && ctest --output-on-failure --timeout 600 -L e2e) || e2e=$?
if ! wait "$builds"; then
  tail -n 60 "$log"
  echo "The sanitizer builds failed; their whole log: $log" >&2
  exit 1
fi
[ "$e2e" -eq 0 ] || exit "$e2e"

(cd "$root/build-sanitize" && ctest --output-on-failure --parallel "$jobs" -L sanitize --timeout 600)
(cd "$root/build-tsan" && ctest --output-on-failure --parallel "$jobs" -L "engine|player" -LE gl --timeout 600)
