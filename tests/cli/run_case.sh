#!/usr/bin/env bash
# Runs one CLI transcript case and compares its stdout, stderr and exit status with the expected files
# beside it (<case>.stdout, <case>.stderr, <case>.exit; a missing file expects empty output or 0).
# The case runs in a fresh scratch folder with $CLI naming kelvara-cli and $FIXTURES the folder of
# shared input files. With KELVARA_UPDATE_TRANSCRIPTS=1 the expected files are rewritten.
#   run_case.sh [--emulator RUNNER --platform NAME] CLI CASE
# With an emulator (Wine for kelvara-cli.exe) $CLI is a launcher that runs CLI through it, and where a
# case's output holds a text of the system's own, <case>.<platform>.stdout (.stderr, .exit) stands in
# for <case>.stdout (.stderr, .exit).
set -u
emulator=""
platform=""
if [ "${1:-}" = --emulator ]; then emulator=$2; platform=$4; shift 4; fi
cli=$1
case_script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
base=${case_script%.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -n "$emulator" ]; then
  printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$emulator" "$cli" >"$scratch/cli"
  chmod +x "$scratch/cli"
  cli=$scratch/cli
fi
# Fixtures are copied beside the working folder, so paths in the transcripts are the same everywhere.
cp -r "$(dirname "$0")/fixtures" "$scratch/fixtures"
mkdir "$scratch/work"

actual_exit=0
(cd "$scratch/work" && CLI="$cli" FIXTURES=../fixtures bash "$case_script" \
   >"$scratch/.stdout" 2>"$scratch/.stderr" </dev/null) || actual_exit=$?

if [ "${KELVARA_UPDATE_TRANSCRIPTS:-0}" = 1 ]; then
  cp "$scratch/.stdout" "$base.stdout"; cp "$scratch/.stderr" "$base.stderr"; echo "$actual_exit" >"$base.exit"
  [ -s "$base.stdout" ] || rm -f "$base.stdout"
  [ -s "$base.stderr" ] || rm -f "$base.stderr"
  [ "$actual_exit" = 0 ] && rm -f "$base.exit"
  exit 0
fi

status=0
expected_file() {  # suffix: the platform's own expected file when there is one
  if [ -n "$platform" ] && [ -f "$base.$platform.$1" ]; then echo "$base.$platform.$1"; else echo "$base.$1"; fi
}
compare() {  # name expected-file actual-file
  local expected=/dev/null
  [ -f "$2" ] && expected=$2
  if ! diff -u --label "expected $1" --label "actual $1" "$expected" "$3"; then status=1; fi
}
compare stdout "$(expected_file stdout)" "$scratch/.stdout"
compare stderr "$(expected_file stderr)" "$scratch/.stderr"
expected_exit=0
[ -f "$(expected_file exit)" ] && expected_exit=$(cat "$(expected_file exit)")
if [ "$actual_exit" != "$expected_exit" ]; then
  echo "exit status: expected $expected_exit, got $actual_exit"; status=1
fi
exit $status
