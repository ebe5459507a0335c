# On a terminal the progress line shows the share of the larger input read, the throughput and the time
# left, and it is cleared at the end; the log on stdout is as off a terminal.
awk 'BEGIN { print "5:a"; for (i = 1; i <= 250000; i++) printf "%d 10\n", 2 * i }' >a.txt
awk 'BEGIN { print "7:b"; for (i = 1; i <= 150000; i++) printf "%d 10\n", 3 * i }' >b.txt
# script runs the command on a terminal of its own and keeps what reaches it (stderr alone) in the file.
script -qec "\"$CLI\" union a.txt b.txt out.txt >log.txt" progress.txt >/dev/null
echo "exit $?"
cat log.txt
tr '\r' '\n' <progress.txt | grep -Eq '^\[[#.]{20}\] +[0-9]+%  [0-9.]+ MB/s  [0-9]+:[0-9][0-9] left  Processed [0-9]+ input lines\.' &&
  echo "progress line shape ok"
# The progress line is cleared at the end: the last thing the terminal got (before the "Script done" line
# that script adds) is CR and erase to the line's end.
[ "$(sed '$d' progress.txt | tail -c 5 | od -An -c | tr -d ' ')" = '\r033[K\n' ] && echo "cleared at the end"
