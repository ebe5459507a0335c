# A stop while Expand waits for more of its compressed input from a pipe ends it there: it does not
# wait on, nor take what comes after the signal as the rest of its input. The output is removed.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
printf '7:a\r\n3 10\r\n5 10\r\n9 10\r\n' >in.txt
"$CLI" compress in.txt in.bin >/dev/null || exit
mkfifo in.fifo
env --default-signal=INT "$CLI" --yes expand in.fifo out.txt >log.txt 2>err.txt &
cli=$!
exec 3>in.fifo
cat in.bin >&3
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
