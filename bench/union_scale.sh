#!/usr/bin/env bash
# The union of many inputs as their number grows: 2, 16, 128 and 1,000 inputs holding 10 million k lines
# (about 170 MB) together, their k's either interleaved at random or in disjoint ranges (one file cut by
# `kelvara-cli split --parts N`, the case of results that come back from many machines). Each union is
# timed in paired runs against a user-space copy of the same inputs (bench/user_copy.cpp), with its
# time per line and its peak memory; then the rounds that a low open-file limit forces, against one
# pass. Targets: 16 interleaved at most 2.5 x the copy, 1,000 interleaved at most 4 x, 1,000 disjoint at
# most 1.5 x; peak memory flat, at most 45 MB at every N (what 1,000 inputs took before).
#
# usage: bench/union_scale.sh BINDIR
# Inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench); $KELVARA_BENCH_SCALE_PAIRS pairs
# (default 5) make each median, which keeps the nine figures within a minute or two.
set -euo pipefail

BIN=${1:?usage: bench/union_scale.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}/scale
CLI="$BIN/kelvara-cli"
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
source "$(dirname "${BASH_SOURCE[0]}")/peak_memory.bash"
PAIRS=${KELVARA_BENCH_SCALE_PAIRS:-5}

LINES=10000000
MAX_PEAK_MB=45
OUT=$WORK/out.txt
clean="rm -f '$OUT'"

# Ascending k's over the same range in every input, so that N inputs of LINES / N lines interleave.
interleaved_inputs() {  # N: sets inputs
  local n=$1 i f dir=$WORK/interleaved-$1
  mkdir -p "$dir"
  inputs=()
  for ((i = 0; i < n; i++)); do
    f=$(printf '%s/in%04d.txt' "$dir" "$i")
    [[ -s "$f" ]] || "$BIN/kelvara-bench-gen" "$f" "$((LINES / n))" "$((1000 + i))" 10000000000 \
      "$((80000000000 / (LINES / n)))" 100
    inputs+=("$f")
  done
}

# One file of LINES lines cut into N consecutive shares.
disjoint_inputs() {  # N: sets inputs
  local n=$1 whole=$WORK/whole.txt dir=$WORK/disjoint-$1
  [[ -s "$whole" ]] || "$BIN/kelvara-bench-gen" "$whole" "$LINES" 7 10000000000 10000 100
  if [[ ! -d "$dir" ]]; then  # made under another name first, so that a failed split is not kept
    rm -rf "$dir.part"
    mkdir -p "$dir.part"
    "$CLI" split "$whole" "$dir.part/in" --parts "$n" >/dev/null 2>&1
    mv "$dir.part" "$dir"
  fi
  inputs=("$dir"/in*)
}

# label target N input...: the paired medians against the copy, the time per line and the peak memory.
scale_line() {
  local label=$1 target=$2 n=$3 medians t r q kb
  shift 3
  cat "$@" >/dev/null
  medians=$(paired_times "'$CLI' union $* '$OUT'" "'$BIN/kelvara-bench-copy' '$OUT' $*" "$clean") || return 1
  read -r t r q <<<"$medians"
  eval "$clean"
  kb=$(peak_memory_kb "$CLI" union "$@" "$OUT")
  eval "$clean"
  awk -v l="$label" -v n="$n" -v t="$t" -v r="$r" -v q="$q" -v max="$target" -v kb="$kb" \
    -v lines="$LINES" -v maxmb="$MAX_PEAK_MB" 'BEGIN {
    verdict = (max == "") ? "  " : sprintf("(target at most %.1f): %s", max, (q <= max) ? "ok" : "SLOW")
    printf("  %-12s %5d inputs %7.3f s  %6.1f ns/line   copy %7.3f s   ratio %5.2f %-28s peak %5.1f MB %s\n",
           l, n, t, t * 1e9 / lines, r, q, verdict, kb / 1024, (kb <= maxmb * 1024) ? "ok" : "TOO BIG")
  }'
}

echo "Union as the inputs grow: $LINES k lines in all, paired runs against a user-space copy of the" \
  "same inputs, medians of $PAIRS pairs; peak memory target at most $MAX_PEAK_MB MB at every N"
declare -A target_interleaved=([16]=2.5 [1000]=4.0)
declare -A target_disjoint=([1000]=1.5)
for n in 2 16 128 1000; do
  interleaved_inputs "$n"
  scale_line "interleaved" "${target_interleaved[$n]:-}" "$n" "${inputs[@]}"
done
for n in 2 16 128 1000; do
  disjoint_inputs "$n"
  scale_line "disjoint" "${target_disjoint[$n]:-}" "$n" "${inputs[@]}"
done

# Rounds: an open-file limit of 64 lets about 50 inputs be open at once, so 1,000 take two passes.
interleaved_inputs 1000
medians=$(paired_times "(ulimit -n 64; '$CLI' union ${inputs[*]} '$OUT')" "'$CLI' union ${inputs[*]} '$OUT'" \
  "$clean") || exit 1
read -r t r q <<<"$medians"
awk -v t="$t" -v r="$r" -v q="$q" 'BEGIN {
  printf("  1000 interleaved in rounds (ulimit -n 64) %7.3f s   one pass %7.3f s   ratio %5.2f (no target)\n", t, r, q)
}'
eval "$clean"
