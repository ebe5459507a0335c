# A signal stops an expansion at its next block of lines, without its closing line. The output here
# is a FIFO, which keeps the job waiting until the signal has come; a FIFO is no file of the run's
# own, so it is left in place.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
{ echo "5:head"; seq 1 2 2000000 | sed 's/$/ 20/'; } >in.txt
"$CLI" compress in.txt big.bin >/dev/null
mkfifo out.fifo
"$CLI" --yes expand big.bin out.fifo >log.txt 2>err.txt &
cli=$!
exec 3<out.fifo
wait_in_pipe "$cli" write
kill -TERM "$cli"
wait_taken "$cli"
cat <&3 >/dev/null
wait "$cli"
echo "exit $?"
cat log.txt err.txt
left out.fifo
