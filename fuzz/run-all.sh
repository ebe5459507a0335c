#!/usr/bin/env bash
# Runs every libFuzzer binary fuzz_* in BINDIR for SECONDS seconds, one after another, each starting
# from its seed corpus in fuzz/corpus/<target>/. The seeds are copied to a scratch directory first, so
# the committed corpus is never written. Prints one line per target; exits non-zero if any target
# found a crash, a leak, a timeout or ran out of memory. The input that did it, and the target's full
# log, are kept in BINDIR/../fuzz-artifacts/<target>/; rerun the binary on that input to reproduce.
#
# usage: fuzz/run-all.sh BINDIR [SECONDS]
# environment: FUZZ_FLAGS     more libFuzzer flags for every target (e.g. -len_control=0 to try long
#                             inputs at once instead of growing them slowly)
#              FUZZ_KEEP_DIR  keep each target's grown corpus in FUZZ_KEEP_DIR/<target>/
set -u

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BINDIR [SECONDS]" >&2
  exit 2
fi
bindir=$(cd "$1" && pwd) || exit 2
seconds=${2:-20}
corpora=$(cd "$(dirname "$0")" && pwd)/corpus
artifacts=$(dirname "$bindir")/fuzz-artifacts

# Largest input tried: room for a compressed file of more than one 30000-byte chunk, while every input
# still runs in milliseconds.
max_len=70000
# Seconds one input may take before it counts as a hang. The slowest legitimate input, a 70000-byte
# file of streams that each expand to 15000 lines, takes about 2 s of CPU under the sanitizers; the
# margin is for a machine busy with other work.
per_input_timeout=30

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelvara-fuzz.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT

shopt -s nullglob
targets=()
for binary in "$bindir"/fuzz_*; do
  [[ -f $binary && -x $binary && $binary != *_replay ]] && targets+=("$binary")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "no fuzz_* binaries in $bindir" >&2
  exit 2
fi

failed=0
for binary in "${targets[@]}"; do
  name=$(basename "$binary")
  work="$scratch/$name"
  mkdir -p "$work"
  [[ -d $corpora/$name ]] && cp "$corpora/$name"/* "$work"/ 2>/dev/null
  seeds=$(ls "$work" | wc -l)
  out="$artifacts/$name"
  rm -rf "$out"
  mkdir -p "$out"
  log="$out/log.txt"

  "$binary" "$work" -max_total_time="$seconds" -max_len="$max_len" -timeout="$per_input_timeout" \
    -artifact_prefix="$out/" -print_final_stats=1 ${FUZZ_FLAGS:-} >"$log" 2>&1
  status=$?
  if [[ -n ${FUZZ_KEEP_DIR:-} ]]; then
    mkdir -p "$FUZZ_KEEP_DIR/$name" && cp "$work"/* "$FUZZ_KEEP_DIR/$name"/ 2>/dev/null
  fi

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  grown=$(ls "$work" | wc -l)
  summary="${runs:-?} runs, coverage ${cov:-?}, corpus $seeds -> $grown"
  if [[ $status -eq 0 ]]; then
    printf '%-24s ok      %s\n' "$name" "$summary"
    rm -rf "$out"
    continue
  fi
  failed=1
  finding=$(grep -m 1 -o -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer): [^ ]+( [^ ]+)?' "$log" ||
            grep -m 1 -E 'runtime error|check failed' "$log")
  printf '%-24s FAILED  %s (exit %d)\n' "$name" "$summary" "$status"
  printf '    %s\n' "${finding:-see the log}"
  for input in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-* "$out"/slow-unit-*; do
    printf '    input: %s\n' "$input"
  done
  printf '    log:   %s\n' "$log"
done
exit $failed
