#!/usr/bin/env bash
# Times the activity log under load: Intersect over an input whose k's are all out of range, so that
# every line becomes an error line that must survive the progress lines, and over an input that holds
# one 100 MB line of digits (a quarter of a million such lines, each a 389-character piece). Targets:
# 1,000,000 error lines in under 2 s, and a flat peak memory, under 32 MB whatever the log's size (the
# command line prints each line as it comes and keeps no copy of the log). `cat` of the same log shows
# what printing it costs alone.
#
# usage: bench/activity_log.sh BINDIR
set -euo pipefail

BIN=${1:?usage: bench/activity_log.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}
CLI="$BIN/kelvara-cli"
MAX_SECONDS=2
MAX_MEMORY_MB=32
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
source "$(dirname "${BASH_SOURCE[0]}")/peak_memory.bash"

MANY=$WORK/log-many-errors.txt
ONE=$WORK/log-one-long-line.txt
OTHER=$WORK/log-other.txt
# k = 5000000000000001 onwards: above the largest valid k, ascending.
[[ -s "$MANY" ]] || awk 'BEGIN { print "5:a\r"; print "1 10\r"; for (i = 1; i <= 1000000; i++) printf "5%015d 10\r\n", i; print "7 10\r" }' >"$MANY"
[[ -s "$ONE" ]] || { printf '5:a\r\n1 10\r\n'; head -c 100000000 /dev/zero | tr '\0' '7'; printf '\r\n'; } >"$ONE"
printf '5:b\r\n1 10\r\n7 10\r\n' >"$OTHER"
OUT=$WORK/log-out.txt
DROPPED=$WORK/log-dropped.txt
STDOUT=$WORK/log-stdout.txt

# input label: best time of the intersection, its peak memory and the log's size.
measure() {
  local input=$1 label=$2 best cat_seconds peak_kb
  # The intersection ends with status 1, for the error lines it logs: timed or measured, any other
  # status is a failure.
  best=$(best_time "'$CLI' intersect '$input' '$OTHER' '$OUT' '$DROPPED' >'$STDOUT' || [ \$? -eq 1 ]" \
    "rm -f '$OUT' '$DROPPED'")
  rm -f "$OUT" "$DROPPED"
  peak_kb=$(peak_memory_kb "$CLI" intersect "$input" "$OTHER" "$OUT" "$DROPPED") || (($? == 1))
  cat_seconds=$(time_once "cat '$STDOUT'")
  awk -v l="$label" -v s="$best" -v c="$cat_seconds" \
      -v lines="$(wc -l <"$STDOUT")" -v bytes="$(stat -c %s "$STDOUT")" -v kb="$peak_kb" \
      -v maxs="$MAX_SECONDS" -v maxm="$MAX_MEMORY_MB" 'BEGIN {
    printf("  %-26s %7.3f s (target under %d s: %s), %d log lines, %.1f MB of log; cat of it %.3f s\n",
           l, s, maxs, (s < maxs) ? "ok" : "SLOW", lines, bytes / 1e6, c)
    printf("  %-26s peak memory %.1f MB for %.1f MB of log (target under %d MB: %s)\n", "", kb / 1024,
           bytes / 1e6, maxm, (kb < maxm * 1024) ? "ok" : "TOO BIG")
  }'
  rm -f "$OUT" "$DROPPED" "$STDOUT"
}

echo "Activity log: intersect with every k out of range, best of $REPEAT"
measure "$MANY" "1,000,000 error lines"
measure "$ONE" "one 100 MB line"
