#!/bin/sh
# Runs one test process with a runtime folder of its own, inside the one the
# test environment names: tests run side by side, and the runtime folder
# holds instance locks, window sockets and temporary files that one test
# must never find from another. The folder goes when the test ends, also
# when ctest ends it on a time-out.
set -u
run=$(mktemp -d "${XDG_RUNTIME_DIR:?}/test.XXXXXX") || exit 1
trap 'rm -rf "$run"' EXIT
trap 'exit 143' HUP INT TERM
XDG_RUNTIME_DIR=$run "$@"
