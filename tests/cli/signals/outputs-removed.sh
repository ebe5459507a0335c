# A signal in the middle of an operation that writes files stops it: every output the run opened for
# writing is removed, the log lines so far are printed, "interrupted; removed <file>" goes to stderr for
# each, and the exit status is 128 + the signal's number. Input 1 is a FIFO that sends what the case
# gives and then waits, so the signal comes while the run waits for more; a run that waits for its
# header line logs nothing about an empty input.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
printf '200:b\r\n5 20\r\n' >in2.txt
head=$'100:a\r\n1 20\r\n3 20\r\n'
run() {  # signal, text sent, then the command and its arguments (input 1 is in.fifo)
  local sig=$1 sent=$2
  shift 2
  rm -f in.fifo out.txt drop.txt
  mkfifo in.fifo
  # A background command of a script starts with SIGINT ignored; these run as from a terminal.
  env --default-signal=INT "$CLI" --yes "$@" >log.txt 2>err.txt &
  local cli=$!
  exec 3>in.fifo
  printf '%s' "$sent" >&3
  wait_in_pipe "$cli" read
  kill -"$sig" "$cli"
  wait_taken "$cli"
  exec 3>&-
  wait "$cli"
  echo "== $1 SIG$sig after ${#sent} bytes: exit $?"
  cat log.txt err.txt
  left out.txt drop.txt
}
for sig in INT TERM HUP; do run "$sig" "$head" union in.fifo in2.txt out.txt; done
run TERM "$head" intersect in.fifo in2.txt out.txt drop.txt
run INT "$head" not-intersect in.fifo in2.txt out.txt drop.txt
run TERM "$head" set-p in.fifo out.txt 7
run HUP "$head" extract-k in.fifo out.txt 0 100
run TERM "" union in.fifo in2.txt out.txt
run INT "" set-p in.fifo out.txt 7
