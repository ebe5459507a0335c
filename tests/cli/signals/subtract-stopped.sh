# A signal in the middle of a subtract removes its output and nothing else: the inputs and a file that
# was there before stay as they were.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
printf '200:b\r\n3 20\r\n' >in2.txt
printf 'not the run'"'"'s\r\n' >before.txt
mkfifo in.fifo
env --default-signal=INT "$CLI" --yes subtract in.fifo in2.txt out.txt >log.txt 2>err.txt &
cli=$!
exec 3>in.fifo
printf '100:a\r\n1 20\r\n3 20\r\n5 20\r\n' >&3
wait_in_pipe "$cli" read
kill -TERM "$cli"
wait_taken "$cli"
exec 3>&-
wait "$cli"
echo "exit $?"
cat log.txt err.txt
left out.txt
cat in2.txt before.txt
