# A stopped run removes only the file it wrote: when its output's name leads to another file by then
# (here one moved into its place while the run waited for input), that file stays.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
mkfifo in.fifo
env --default-signal=INT "$CLI" --yes set-p in.fifo out.txt 7 >log.txt 2>err.txt &
cli=$!
exec 3>in.fifo
printf '100:a\r\n1 20\r\n' >&3
wait_in_pipe "$cli" read
printf 'another file\n' >other.txt
mv other.txt out.txt
kill -INT "$cli"
wait_taken "$cli"
exec 3>&-
wait "$cli"
echo "exit $?"
cat log.txt err.txt
cat out.txt
