# Two runs on one output: while the first writes it, a second run is refused, whether it writes text or
# a compressed file, and leaves the file alone; the first run's output comes out whole. The first run
# reads from a FIFO, so it is sure to hold its output while the others try.
source "$(dirname "${BASH_SOURCE[0]}")/../signals/signal_helpers.bash"
printf '9:b\r\n5 10\r\n6 10\r\n' >b.txt
mkfifo in.fifo
"$CLI" --yes set-p in.fifo out.txt 7 >first.txt 2>&1 &
first=$!
exec 3>in.fifo
printf '100:a\r\n1 20\r\n' >&3
wait_in_pipe "$first" read
"$CLI" --yes set-p b.txt out.txt 9 2>&1
echo "set-p: exit $?"
"$CLI" --yes union b.txt b.txt out.txt 2>&1
echo "union: exit $?"
"$CLI" --yes compress b.txt out.txt 2>&1
echo "compress: exit $?"
printf '3 20\r\n' >&3
exec 3>&-
wait "$first"
echo "first run: exit $?"
cat first.txt
od -An -c out.txt
