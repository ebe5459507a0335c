#!/usr/bin/env bash
# Times the synchronous operations of kelvara-cli on two generated ascending files of 10 million k lines
# (about 170 MB each, CR LF), beside cat of the same inputs into a file on the same disk and `sort -m -n`
# of the two files, and prints the ratios against the targets: every operation within 1.5 times its
# cat, union at least 2 times faster than sort -m, and a union's peak memory under 16 MB. Then each
# operation against a user-space copy of its inputs (bench/user_copy.cpp), in paired runs, against
# the target of 1.3 times, and against the I/O it must do (bench/io_limit.cpp: its inputs read, its
# outputs' bytes written), against the target of 2.0 times.
#
# usage: bench/operations.sh BINDIR
# Inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench); every time is the best of
# $KELVARA_BENCH_REPEAT runs (default 3) with the inputs in the page cache.
set -euo pipefail

BIN=${1:?usage: bench/operations.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}
CLI="$BIN/kelvara-cli"
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/paired.bash"
source "$(dirname "${BASH_SOURCE[0]}")/peak_memory.bash"

# The targets.
MAX_OF_CAT=1.5
MIN_UNION_OVER_SORT=2.0
MAX_UNION_PEAK_MB=16

# label seconds [cat-seconds cat-name [sort-seconds]]: the time, its ratio to the cat (lower is faster,
# marked against the target) and, for a merge, how many times faster than sort -m it is.
report() {
  awk -v l="$1" -v s="$2" -v c="${3:-}" -v cn="${4:-}" -v m="${5:-}" -v max="$MAX_OF_CAT" 'BEGIN {
    line = sprintf("  %-28s %7.3f s", l, s)
    if (c != "") line = line sprintf("   %5.2f x %-12s %s", s / c, cn, (s / c <= max) ? "ok  " : "SLOW")
    if (m != "") line = line sprintf("   sort -m / this %5.2f", m / s)
    print line
  }'
}

# 11-digit k, n 100: about 17 bytes a line. Two seeds give two files whose k's interleave.
A=$WORK/ops-a.txt
B=$WORK/ops-b.txt
[[ -s "$A" ]] || "$BIN/kelvara-bench-gen" "$A" 10000000 1 10000000000 10000 100
[[ -s "$B" ]] || "$BIN/kelvara-bench-gen" "$B" 10000000 2 10000000000 10000 100
OUT=$WORK/ops-out.txt
LOG=$WORK/ops-log.txt
clean="rm -f '$OUT' '$LOG'"
cat "$A" "$B" >/dev/null

echo "Operations on $(basename "$A") and $(basename "$B"): $(stat -c %s "$A") and $(stat -c %s "$B") bytes," \
  "best of $REPEAT; target: each at most $MAX_OF_CAT x its cat"
t_cat2=$(best_time "cat '$A' '$B' > '$OUT'" "$clean")
t_cat1=$(best_time "cat '$A' > '$OUT'" "$clean")
t_sort=$(best_time "LC_ALL=C sort -m -n '$A' '$B' > '$OUT'" "$clean")
report "cat IN1 IN2 > file" "$t_cat2"
report "cat IN > file" "$t_cat1"
report "sort -m -n IN1 IN2 > file" "$t_sort" "$t_cat2" "cat IN1 IN2"

t_union=$(best_time "'$CLI' union '$A' '$B' '$OUT'" "$clean")
report "union" "$t_union" "$t_cat2" "cat IN1 IN2" "$t_sort"
t_inter=$(best_time "'$CLI' intersect '$A' '$B' '$OUT' '$LOG'" "$clean")
report "intersect" "$t_inter" "$t_cat2" "cat IN1 IN2" "$t_sort"
t_not=$(best_time "'$CLI' not-intersect '$A' '$B' '$OUT' '$LOG'" "$clean")
report "not-intersect" "$t_not" "$t_cat2" "cat IN1 IN2" "$t_sort"
t_setp=$(best_time "'$CLI' set-p '$A' '$OUT' 12345" "$clean")
report "set-p" "$t_setp" "$t_cat1" "cat IN"
t_extract=$(best_time "'$CLI' extract-k '$A' '$OUT' 20000000000 40000000000" "$clean")
report "extract-k" "$t_extract" "$t_cat1" "cat IN"
awk -v u="$t_union" -v s="$t_sort" -v min="$MIN_UNION_OVER_SORT" 'BEGIN {
  printf("  union is %.2f times faster than sort -m -n (target at least %.1f): %s\n", s / u, min, (s / u >= min) ? "ok" : "SLOW")
}'

# Against what the machine can do: a user-space copy of the same input bytes, through one 1 MiB buffer
# (cat may copy inside the kernel, which no program that transforms its data can).
MAX_OF_COPY=1.3
COPY2="'$BIN/kelvara-bench-copy' '$OUT' '$A' '$B'"
COPY1="'$BIN/kelvara-bench-copy' '$OUT' '$A'"
echo "  against a user-space copy of the inputs, paired runs, medians of $PAIRS pairs:"
paired "union" "'$CLI' union '$A' '$B' '$OUT'" "$COPY2" "copy of IN1 IN2" "$MAX_OF_COPY" "$clean"
paired "intersect" "'$CLI' intersect '$A' '$B' '$OUT' '$LOG'" "$COPY2" "copy of IN1 IN2" "$MAX_OF_COPY" "$clean"
paired "not-intersect" "'$CLI' not-intersect '$A' '$B' '$OUT' '$LOG'" "$COPY2" "copy of IN1 IN2" "$MAX_OF_COPY" "$clean"
paired "set-p" "'$CLI' set-p '$A' '$OUT' 12345" "$COPY1" "copy of IN" "$MAX_OF_COPY" "$clean"
paired "extract-k" "'$CLI' extract-k '$A' '$OUT' 20000000000 40000000000" "$COPY1" "copy of IN" "$MAX_OF_COPY" "$clean"

# Against the I/O each operation must do (bench/io_limit.cpp): its inputs read and as many bytes written
# as its outputs hold, counted after one run of it. Intersect's dropped list outweighs its output, which
# the copy of the inputs leaves out.
MAX_OF_IO=2.0
output_bytes() {  # command: the bytes of OUT and LOG (if it writes one) after one run of it
  local f bytes=0
  eval "$clean"
  eval "$1" >/dev/null 2>&1
  for f in "$OUT" "$LOG"; do
    [[ -e "$f" ]] && bytes=$((bytes + $(stat -c %s "$f")))
  done
  echo "$bytes"
}
against_io() {  # label command input...
  local label=$1 command=$2 bytes
  shift 2
  bytes=$(output_bytes "$command")
  paired "$label" "$command" "'$BIN/kelvara-bench-io' '$OUT' $bytes $(printf "'%s' " "$@")" \
    "I/O: read inputs, write $((bytes / 1000000)) MB" "$MAX_OF_IO" "$clean"
}
echo "  against the I/O each must do, paired runs, medians of $PAIRS pairs:"
against_io "union" "'$CLI' union '$A' '$B' '$OUT'" "$A" "$B"
against_io "intersect" "'$CLI' intersect '$A' '$B' '$OUT' '$LOG'" "$A" "$B"
against_io "not-intersect" "'$CLI' not-intersect '$A' '$B' '$OUT' '$LOG'" "$A" "$B"
against_io "set-p" "'$CLI' set-p '$A' '$OUT' 12345" "$A"
against_io "extract-k" "'$CLI' extract-k '$A' '$OUT' 20000000000 40000000000" "$A"

eval "$clean"
peak_kb=$(peak_memory_kb "$CLI" union "$A" "$B" "$OUT")
awk -v kb="$peak_kb" -v max="$MAX_UNION_PEAK_MB" 'BEGIN {
  printf("  peak memory of union: %.1f MB (%d kB; target under %d MB): %s\n", kb / 1024, kb, max, (kb < max * 1024) ? "ok" : "TOO BIG")
}'
eval "$clean"
