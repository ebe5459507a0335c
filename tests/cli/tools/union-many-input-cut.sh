# An input is held to the size it had when the run started, however late it is read: one cut short
# or gone meanwhile is a read error that names it, never a union without its lines. A FIFO whose
# writer waits paces each run, so that the cut lands at a known moment.
source "$(dirname "${BASH_SOURCE[0]}")/../signals/signal_helpers.bash"

echo "== one pass: input 1 cut while input 3, a FIFO, waits for its header"
{ printf '7:big\r\n'; seq 1 100000 | awk '{ printf "%d 5\r\n", $1 * 2 }'; } >big.txt
printf '5:b\r\n3 5\r\n' >small.txt
mkfifo pace.fifo
exec 3<>pace.fifo
"$CLI" --yes union big.txt small.txt pace.fifo out.txt 3>&- >log.txt 2>&1 &
cli=$!
wait_in_pipe "$cli" read
truncate -s 100000 big.txt
printf '6:c\r\n5 5\r\n' >&3
exec 3>&-
wait "$cli"
echo "exit $?"
cat log.txt
rm pace.fifo

# More inputs than may be open at once: the files are opened again group by group, the FIFO is read
# once and kept open from the start. What it has sent fills more than the first read of any input, so
# that the run waits for the rest in its first round, while input 55 is changed.
for i in $(seq -w 2 60); do printf '%d:h\r\n%d 5\r\n%d 5\r\n' "$((10#$i))" "$((10#$i))" "$((10#$i + 1000))" >"in$i.txt"; done
show() {  # exit status, log, output, scratch files left
  echo "exit $1"
  cat log.txt
  echo "output: $(head -c 40 out.txt | tr -d '\r' | head -2 | tr '\n' ' ')"
  echo "scratch files: $(ls -a | grep -c kelvara-union)"
}
sent() { printf '1:h\r\n'; seq 100001 105000 | awk '{ printf "%d 5\r\n", $1 }'; }
rounds() {  # what happens to input 55 meanwhile
  printf '55:h\r\n55 5\r\n1055 5\r\n' >in55.txt
  printf 'old\r\n' >out.txt
  mkfifo in01.fifo
  exec 3<>in01.fifo
  sent >&3
  (ulimit -n 40 && exec "$CLI" --yes union in01.fifo in*.txt out.txt) 3>&- >log.txt 2>&1 &
  local cli=$!
  wait_in_pipe "$cli" read
  echo "== in rounds, waiting with $(ls -a | grep -c kelvara-union) scratch file: ${*:-nothing changed}"
  "$@"
  printf '200000 5\r\n' >&3
  exec 3>&-
  wait "$cli"
  show $?
  rm in01.fifo
}
rounds
{ sent; printf '200000 5\r\n'; } >in01.txt
"$CLI" union in*.txt one-pass.txt >/dev/null
cmp out.txt one-pass.txt && echo "same as one pass"
rm in01.txt
rounds truncate -s 0 in55.txt
rounds truncate -s 6 in55.txt
rounds truncate -s -3 in55.txt
rounds rm in55.txt
