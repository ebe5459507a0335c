#!/usr/bin/env bash
# Runs the benchmarks on generated files and prints times, MB/s and ratios beside standard tools:
# the text line file (bench/text_io.sh), then the operations (bench/operations.sh), the commands
# beyond the form (bench/many_inputs.sh), the union as its inputs grow (bench/union_scale.sh), the
# activity log under a flood of error lines (bench/activity_log.sh), then Compress and Expand
# (bench/codec.sh).
#
# usage: bench/run-all.sh BINDIR
# The generated inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench) between runs; how the
# scripts time a command, and the variables that set how often, are in bench/timing.bash.
set -euo pipefail

BIN=${1:?usage: bench/run-all.sh BINDIR}
here=$(dirname "${BASH_SOURCE[0]}")

bash "$here/text_io.sh" "$BIN"
for script in operations many_inputs union_scale activity_log codec; do
  echo
  bash "$here/$script.sh" "$BIN"
done
