# Ctrl-C during compress presses Abort: exit status 130, and the output is a complete compressed file
# of the lines read before the signal. The input is a FIFO, so the signal is sure to arrive while the
# job waits for more lines, and lines sent after it are sure to be dropped.
mkfifo in.fifo
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "%d 20\n", 2 * i + 1 }' >lines.txt
# A background command of a script starts with SIGINT ignored, which the CLI respects: this one runs
# as from a terminal.
env --default-signal=INT "$CLI" compress in.fifo out.bin >log.txt &
cli=$!
# The feed gives up after 30 seconds rather than wait forever for a reader that never came.
timeout 30 bash -c '
  exec 3>in.fifo  # waits until the job opens its input
  { echo "5:head"; head -n 50000 lines.txt; } >&3
  # The first blocks are on disk: the job is inside its line loop.
  for _ in $(seq 500); do [ -s out.bin ] && break; sleep 0.01; done
  kill -INT "$1"
  # The lines below must follow the Abort: wait until the signal is no longer pending, that is taken
  # by one of the threads, whose handler sets the flag at once (the job may even have ended by then).
  for _ in $(seq 500); do
    [ -e "/proc/$1/status" ] || break
    grep -Eqs "^ShdPnd:[[:space:]]*0+$" "/proc/$1/status" && break
    sleep 0.01
  done
  tail -n +50001 lines.txt >&3 2>/dev/null
' feed "$cli"
wait "$cli"
echo "compress: $?"
grep -v 'lines processed' log.txt
"$CLI" expand out.bin out.txt >expand-log.txt
echo "expand: $?"
# What came back is the head line and the first of the lines, no more than were sent before Ctrl-C.
count=$(tr -d '\r' <out.txt | wc -l)
{ echo "5:head"; cat lines.txt; } | head -n "$count" | cmp - <(tr -d '\r' <out.txt) && echo "a prefix of the input"
[ "$count" -gt 1 ] && [ "$count" -le 50001 ] && echo "stopped before the lines sent after Ctrl-C"
grep -q "^$count lines processed" log.txt && echo "the count matches the file"
