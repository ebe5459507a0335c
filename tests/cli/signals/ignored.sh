# A command started with SIGINT ignored, as a background command of a script is, keeps it ignored:
# the signal changes nothing and the run ends as usual.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
printf '200:b\r\n5 20\r\n' >in2.txt
run() {  # the command and its arguments; input 1 is in.fifo
  rm -f in.fifo
  mkfifo in.fifo
  "$CLI" --yes "$@" >log.txt 2>err.txt &
  local cli=$!
  exec 3>in.fifo
  printf '100:a\r\n1 20\r\n3 20\r\n' >&3
  wait_in_pipe "$cli" read
  kill -INT "$cli"
  printf '7 20\r\n' >&3
  exec 3>&-
  wait "$cli"
  echo "== $1: exit $?"
  cat log.txt err.txt
}
run compress in.fifo out.bin
"$CLI" expand out.bin back.txt >/dev/null && tr -d '\r' <back.txt
run union in.fifo in2.txt out.txt
tr -d '\r' <out.txt
