# SIGTERM and SIGHUP during compress abort it as Ctrl-C does: "Compression aborted" is logged, the
# output is a complete compressed file of the lines read before, and the exit status is 128 + the
# signal's number. Never a file that expands to fewer lines without that line.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
for sig in TERM HUP; do
  rm -f in.fifo
  mkfifo in.fifo
  "$CLI" --yes compress in.fifo out.bin >log.txt &
  cli=$!
  exec 3>in.fifo
  printf '5:head\n1 20\n3 20\n' >&3
  wait_in_pipe "$cli" read
  kill -"$sig" "$cli"
  wait_taken "$cli"
  # A line sent after the signal is dropped (a reader that has gone makes this write fail).
  (printf '5 20\n' >&3) 2>/dev/null
  exec 3>&-
  wait "$cli"
  echo "== SIG$sig: exit $?"
  cat log.txt
  "$CLI" --yes expand out.bin back.txt >/dev/null && tr -d '\r' <back.txt
done
