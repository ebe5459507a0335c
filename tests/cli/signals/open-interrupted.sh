# A signal while an open waits (a FIFO without its other end) is a stop like any other: no open
# failure is reported, the run says it was interrupted and exits with 128 + the signal's number.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
printf '7:a\r\n3 10\r\n5 10\r\n' >in.txt
"$CLI" compress in.txt in.bin >/dev/null || exit
mkfifo nobody.fifo
run() {
  env --default-signal=INT "$CLI" --yes "$@" >log.txt 2>err.txt &
  local cli=$!
  # The open waits in the FIFO's code; the signal is sent once the program sleeps there.
  for _ in $(seq 500); do grep -qs wait_for_partner /proc/"$cli"/task/*/wchan && break; sleep 0.01; done
  kill -INT "$cli"
  wait "$cli"
  echo "== $1: exit $?"
  cat log.txt err.txt
}
run set-p in.txt nobody.fifo 5
run compress nobody.fifo out.bin
run expand in.bin nobody.fifo
left out.bin
