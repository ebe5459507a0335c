# A second signal ends the program at once, but removes its outputs first. Here the first one cannot end
# the run: it waits to write its log to a pipe that nobody reads.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
awk 'BEGIN { printf "5:a\r\n1 10\r\n"; for (i = 1; i <= 20000; i++) printf "5%015d 10\r\n", i; printf "7 10\r\n" }' >many.txt
printf '5:b\r\n1 10\r\n7 10\r\n' >other.txt
mkfifo log.fifo
exec 4<>log.fifo
env --default-signal=INT "$CLI" --yes intersect many.txt other.txt out.txt drop.txt >log.fifo 2>err.txt &
cli=$!
wait_in_pipe "$cli" write
kill -INT "$cli"
wait_taken "$cli"
kill -INT "$cli"
wait "$cli"
echo "exit $?"
grep -v '^Processed' err.txt
left out.txt drop.txt
