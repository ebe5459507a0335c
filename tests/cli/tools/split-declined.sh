# A part that exists is written over only after a Yes; a No ends the split in its own words, and the
# parts written before it go.
printf '7:a\r\n1 10\r\n2 10\r\n3 10\r\n' >in.txt
printf 'kept\r\n' >p01
"$CLI" split in.txt p --lines 1
echo "exit $?"
ls
tr -d '\r' <p01
