#!/usr/bin/env bash
# Times the text line file, TextFileC::ReadLine and the text writer (bench/text_io_bench.cpp), on a
# generated file of 6.5 million k lines beside wc -l and cat of the same file.
#
# usage: bench/text_io.sh BINDIR
# Inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench); every time is the best of
# $KELVARA_BENCH_REPEAT runs (default 3) with the input in the page cache.
set -euo pipefail

BIN=${1:?usage: bench/text_io.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# One result line: label, seconds, megabytes moved; a reference time adds "x.xx of <name>".
report() {
  local label=$1 seconds=$2 mb=$3 ref_seconds=${4:-} ref_name=${5:-}
  awk -v l="$label" -v s="$seconds" -v mb="$mb" -v r="$ref_seconds" -v rn="$ref_name" 'BEGIN {
    line = sprintf("  %-34s %8.3f s %9.0f MB/s", l, s, mb / s)
    if (r != "") line = line sprintf("   speed %.2f of %s", r / s, rn)
    print line
  }'
}

megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1e6 }'; }

KLINES=$WORK/klines-6500000.txt
[[ -s "$KLINES" ]] || "$BIN/kelvara-bench-gen" "$KLINES" 6500000 1
MB=$(megabytes "$KLINES")
cat "$KLINES" >/dev/null  # into the page cache
OUT=$WORK/textio-out.txt

echo "Text line file: $KLINES ($MB MB, $(wc -l <"$KLINES") lines)"
t_wc=$(best_time "wc -l '$KLINES'")
t_cat=$(best_time "cat '$KLINES' > /dev/null")
t_read=$(best_time "'$BIN/kelvara-bench-textio' read '$KLINES'")
report "wc -l" "$t_wc" "$MB"
report "cat > /dev/null" "$t_cat" "$MB"
report "TextFileC::ReadLine" "$t_read" "$MB" "$t_wc" "wc -l"
t_catout=$(best_time "cat '$KLINES' > '$OUT'" "rm -f '$OUT'")
t_copy=$(best_time "'$BIN/kelvara-bench-textio' copy '$KLINES' '$OUT'" "rm -f '$OUT'")
cmp -s "$KLINES" "$OUT" || { echo "  copy through TextFileC differs from its input" >&2; exit 1; }
report "cat > file (same disk)" "$t_catout" "$MB"
report "ReadLine + TextWriter copy" "$t_copy" "$MB" "$t_catout" "cat > file"
rm -f "$OUT"
