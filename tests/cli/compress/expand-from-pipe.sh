# A compressed file can come through a pipe or a FIFO: it is read to its end.
printf '7:a\r\n3 10\r\n5 10\r\n6 11\r\n' >in.txt
"$CLI" compress in.txt s.bin >/dev/null || exit
cat s.bin | "$CLI" --yes expand /dev/stdin piped.txt
echo "pipe: exit $?"
mkfifo s.fifo
cat s.bin >s.fifo &
"$CLI" --yes expand s.fifo fifo.txt
echo "FIFO: exit $?"
wait
od -An -c piped.txt
cmp piped.txt fifo.txt && echo "same output"
