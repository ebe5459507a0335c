#!/usr/bin/env bash
# kelvara-cli's memory stays flat however many lines a run logs: it prints each line as it comes and
# keeps no copy of the log. An intersection over a million k's out of range logs a million error lines
# (about 60 MB of text); the run's peak memory must stay under 32 MB.
#   log_memory_test.sh CLI
set -u
cli=$(realpath "$1")
limit_kb=32768
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
awk 'BEGIN { printf "5:a\r\n1 10\r\n"; for (i = 1; i <= 1000000; i++) printf "5%015d 10\r\n", i }' >many.txt
printf '5:b\r\n1 10\r\n' >other.txt
/usr/bin/time -o time.txt -f %M "$cli" --yes intersect many.txt other.txt out.txt drop.txt >log.txt 2>/dev/null
lines=$(grep -c 'Invalid i64k1' log.txt)
peak_kb=$(tail -n 1 time.txt)
echo "error lines: $lines, peak memory: $peak_kb KB (limit $limit_kb KB)"
[ "$lines" = 1000000 ] && [ "$peak_kb" -lt "$limit_kb" ]
