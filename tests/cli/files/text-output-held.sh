# A text output that another run is writing is refused to every other writer, text or compressed, and
# left as that run has it, also once it lets go.
printf '7:a\r\n3 10\r\n5 10\r\n' >in.txt
exec 3> >($HOLD --text out.txt >held.txt)
for _ in $(seq 500); do grep -q held held.txt 2>/dev/null && break; sleep 0.02; done
tr -d '\r' <held.txt
"$CLI" --yes set-p in.txt out.txt 5 >log.txt
echo "set-p: exit $?"
head -n 1 log.txt
"$CLI" --yes compress in.txt out.txt >log.txt
echo "compress: exit $?"
cat log.txt
exec 3>&-
wait
tr -d '\r' <out.txt
