#!/usr/bin/env bash
# Runs an end-to-end test's command inside "xvfb-run -a dbus-run-session":
# starts the accessibility bus first, ends it after. The command's status
# is the test's.
set -u
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
"$@"
status=$?
kill "$bus" 2>/dev/null
wait "$bus" 2>/dev/null
exit "$status"
