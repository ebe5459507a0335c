#!/usr/bin/env bash
# Runs one CLI transcript case and compares its stdout, stderr and exit status with the expected files
# beside it (<case>.stdout, <case>.stderr, <case>.exit; a missing file expects empty output or 0).
# The case runs in a fresh scratch folder with $CLI naming kelvara-cli and $FIXTURES the folder of
# shared input files. With KELVARA_UPDATE_TRANSCRIPTS=1 the expected files are rewritten.
set -u
cli=$1
case_script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
base=${case_script%.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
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
compare() {  # name expected-file actual-file
  local expected=/dev/null
  [ -f "$2" ] && expected=$2
  if ! diff -u --label "expected $1" --label "actual $1" "$expected" "$3"; then status=1; fi
}
compare stdout "$base.stdout" "$scratch/.stdout"
compare stderr "$base.stderr" "$scratch/.stderr"
expected_exit=0
[ -f "$base.exit" ] && expected_exit=$(cat "$base.exit")
if [ "$actual_exit" != "$expected_exit" ]; then
  echo "exit status: expected $expected_exit, got $actual_exit"; status=1
fi
exit $status
