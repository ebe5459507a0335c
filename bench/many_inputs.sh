#!/usr/bin/env bash
# Times what kelvara-cli does beyond the form, in paired runs (each command run alternately with its
# reference, medians of $KELVARA_BENCH_PAIRS pairs, default 11):
#   - a 16-way union of 16 files holding 10 million k lines together, against a user-space copy of the
#     same 16 files (target at most 1.5 x), and its peak memory (target at most 16 MB plus one read
#     buffer of 256 KiB per input);
#   - info on a file of 10 million k lines, against set-p of it (target at most 1.0 x);
#   - union of two compressed files, against expand of both to /dev/null plus union of the text files
#     (target at most 1.0 x).
#
# usage: bench/many_inputs.sh BINDIR
# Inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench).
set -euo pipefail

BIN=${1:?usage: bench/many_inputs.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}
CLI="$BIN/kelvara-cli"
mkdir -p "$WORK"

source "$(dirname "${BASH_SOURCE[0]}")/paired.bash"
source "$(dirname "${BASH_SOURCE[0]}")/peak_memory.bash"

# 16 files of 625000 lines whose k's interleave: 10 million k lines in all.
inputs=()
for ((i = 1; i <= 16; i++)); do
  f=$WORK/many-$i.txt
  [[ -s "$f" ]] || "$BIN/kelvara-bench-gen" "$f" 625000 "$((100 + i))" 10000000000 160000 100
  inputs+=("$f")
done
OUT=$WORK/many-out.txt
clean="rm -f '$OUT'"
cat "${inputs[@]}" >/dev/null
total=$(cat "${inputs[@]}" | wc -c)
echo "Beyond the form: paired runs, medians of $PAIRS pairs"
echo "  16 inputs, $(cat "${inputs[@]}" | wc -l) lines, $total bytes"
paired "union of 16 inputs" "'$CLI' union ${inputs[*]} '$OUT'" "'$BIN/kelvara-bench-copy' '$OUT' ${inputs[*]}" \
  "user-space copy of the 16" 1.5 "$clean"
# The left fold of two-input unions, which the one pass replaces: once, for the comparison.
fold=$WORK/many-fold
t_fold=$(time_once "cp '${inputs[0]}' '$fold.0'; for ((i = 1; i < 16; i++)); do
  '$CLI' union '$fold.'\$((i - 1)) '$WORK/many-'\$((i + 1))'.txt' '$fold.'\$i; rm -f '$fold.'\$((i - 1)); done")
rm -f "$fold".*
eval "$clean"
t_one=$(time_once "'$CLI' union ${inputs[*]} '$OUT'")
awk -v f="$t_fold" -v o="$t_one" 'BEGIN {
  printf("  left fold of 15 two-input unions %7.3f s; the one pass is %.1f times faster\n", f, f / o)
}'
eval "$clean"
peak_kb=$(peak_memory_kb "$CLI" union "${inputs[@]}" "$OUT")
awk -v kb="$peak_kb" 'BEGIN {
  max = 16 * 1024 + 16 * 256
  printf("  peak memory of the 16-way union: %.1f MB (target at most 16 MB + 16 x 256 KiB = %.0f MB): %s\n",
         kb / 1024, max / 1024, (kb <= max) ? "ok" : "TOO BIG")
}'
eval "$clean"

# The two files of 10 million lines that bench/operations.sh uses.
A=$WORK/ops-a.txt
B=$WORK/ops-b.txt
[[ -s "$A" ]] || "$BIN/kelvara-bench-gen" "$A" 10000000 1 10000000000 10000 100
[[ -s "$B" ]] || "$BIN/kelvara-bench-gen" "$B" 10000000 2 10000000000 10000 100
cat "$A" "$B" >/dev/null
echo "  $(basename "$A"): $(stat -c %s "$A") bytes"
paired "info" "'$CLI' info '$A'" "'$CLI' set-p '$A' '$OUT' 7" "set-p of the same file" 1.0 "$clean"

AZ=$WORK/ops-a.kz
BZ=$WORK/ops-b.kz
[[ -s "$AZ" ]] || "$CLI" compress "$A" "$AZ" >/dev/null
[[ -s "$BZ" ]] || "$CLI" compress "$B" "$BZ" >/dev/null
AX=$WORK/ops-a.expanded.txt
BX=$WORK/ops-b.expanded.txt
[[ -s "$AX" ]] || "$CLI" expand "$AZ" "$AX" >/dev/null
[[ -s "$BX" ]] || "$CLI" expand "$BZ" "$BX" >/dev/null
paired "union of 2 compressed" "'$CLI' union '$AZ' '$BZ' '$OUT'" \
  "'$CLI' -y expand '$AZ' /dev/null; '$CLI' -y expand '$BZ' /dev/null; '$CLI' union '$AX' '$BX' '$OUT'" \
  "expand both + union of the text" 1.0 "$clean"
paired "set-p of a compressed" "'$CLI' set-p '$AZ' '$OUT' 7" \
  "'$CLI' -y expand '$AZ' /dev/null; '$CLI' set-p '$AX' '$OUT' 7" "expand + set-p of the text" 1.0 "$clean"
eval "$clean"
