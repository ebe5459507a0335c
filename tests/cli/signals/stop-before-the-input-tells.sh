# A stop while the first bytes of an input from a pipe cannot tell yet whether it is compressed ends
# the run there: it does not wait on for the bytes that would tell. "1" and its line end could start
# either; as text they are no whole input. The output is removed.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
mkfifo in.fifo
env --default-signal=INT "$CLI" --yes set-p in.fifo out.txt 5 >log.txt 2>err.txt &
cli=$!
exec 3>in.fifo
printf '1\n' >&3
wait_in_pipe "$cli" read
kill -INT "$cli"
# The pipe stays open until the program has ended, or for 5 seconds.
for _ in $(seq 500); do
  [ -e "/proc/$cli" ] && ! grep -q ') Z' "/proc/$cli/stat" 2>/dev/null || break
  sleep 0.01
done
[ -e "/proc/$cli" ] && ! grep -q ') Z' "/proc/$cli/stat" 2>/dev/null && echo "still reading after the signal"
exec 3>&-
wait "$cli"
echo "exit $?"
cat log.txt err.txt
left out.txt
