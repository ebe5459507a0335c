# A run that logged an error exits 1, also after Ctrl-C: here the compression is aborted and then
# cannot write its output (a file size limit of 0). 130 is for an abort that ended normally.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
mkfifo in.fifo log.fifo
cat log.fifo >log.txt &
# The log and the messages go through a FIFO, which the size limit does not touch.
(ulimit -f 0; trap '' XFSZ; exec env --default-signal=INT "$CLI" compress in.fifo out.bin) >log.fifo 2>&1 &
cli=$!
exec 3>in.fifo
printf '5:head\n1 20\n3 20\n' >&3
wait_in_pipe "$cli" read
kill -INT "$cli"
wait_taken "$cli"
exec 3>&-
wait "$cli"
echo "exit $?"
wait
cat log.txt
