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
# priority: on a busy machine the idle class would otherwise starve it. The
# address set's tests start as soon as their build is made, beside the
# thread set's build and then its tests. The media fixtures are made once,
# in build/, and read by all three builds' tests.
#
# Every set runs whatever an earlier one gave; the failures of all of them are
# listed at the end, and the command fails when any set failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
bash "$root/scripts/build.sh"

logs=$root/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
failed=()

# run_set NAME FOLDER ctest-arguments...: runs one set of tests in FOLDER,
# its output shown and kept in the logs folder, with the set's wall and
# processor time, and notes the set when it fails.
run_set() {
  local name=$1
  echo "== $name"
  if ! run_set_quietly "$@" | tee "$logs/$name.log"; then
    failed+=("$name")
  fi
}

# run_set_quietly NAME FOLDER ctest-arguments...: the same, its output on
# standard output only; fails when the set failed.
run_set_quietly() {
  local name=$1 folder=$2 start=$SECONDS status=0
  shift 2
  (cd "$folder" && TIMEFORMAT="set $name: processor time %U s user, %S s system" &&
    time ctest --output-on-failure "$@") 2>&1 || status=$?
  echo "set $name: $((SECONDS - start)) s"
  return "$status"
}

log=$root/build/sanitizer-builds.log
address_built=$logs/address-set-built
chrt --idle 0 bash "$root/scripts/build-sanitizers.sh" --address-done "$address_built" >"$log" 2>&1 &
builds=$!
run_set tests "$root/build" --parallel "$jobs" --timeout 600 -LE e2e
run_set end-to-end "$root/build" --parallel 4 --timeout 600 -L e2e
# The builds' script and all it has started, ninja included, so that the
# compilers started from now on inherit the normal class.
descendants() { local p; for p in $(pgrep -P "$1" || true); do echo "$p"; descendants "$p"; done; }
for pid in "$builds" $(descendants "$builds"); do chrt --other -a -p 0 "$pid" >/dev/null 2>&1 || true; done
# The address set is built once the file is there; the wait lasts no longer
# than the builds' script lives (it ends at once when a build fails). Its
# tests run beside the thread set's build and then beside the thread set's
# tests: most of either set's time is spent waiting on helpers, players and
# encoders, not on the processor. Each set's output is shown once it ends.
while [ ! -e "$address_built" ] && kill -0 "$builds" 2>/dev/null; do sleep 1; done
address=
if [ -e "$address_built" ]; then
  echo "== address-sanitizer (beside the thread set)"
  run_set_quietly address-sanitizer "$root/build-sanitize" --parallel "$jobs" -L sanitize --timeout 600 \
    >"$logs/address-sanitizer.log" &
  address=$!
fi
if wait "$builds"; then
  run_set thread-sanitizer "$root/build-tsan" --parallel "$jobs" -L "engine|player" -LE gl --timeout 600
else
  tail -n 60 "$log"
  echo "The sanitizer builds failed; their whole log: $log" >&2
  failed+=("sanitizer-builds")
fi
if [ -n "$address" ]; then
  wait "$address" || failed+=(address-sanitizer)
  echo "== address-sanitizer"
  cat "$logs/address-sanitizer.log"
fi

if [ ${#failed[@]} -eq 0 ]; then
  echo "All test sets passed."
  exit 0
fi
echo
echo "Failed sets: ${failed[*]}" >&2
for name in "${failed[@]}"; do
  [ -f "$logs/$name.log" ] || continue
  echo "-- $name:" >&2
  # CTest's own list of the tests that failed, when it got that far.
  sed -n '/The following tests FAILED:/,$p' "$logs/$name.log" | grep -v '^Errors while running CTest' >&2 || true
done
exit 1
