# A reader of the log that goes away does not end the run: the outputs are written to their end, the
# failed write of the log is reported, and the exit status is 1. Standard output here is a pipe whose
# reader has closed before the run starts; the run logs enough lines to write to it before its end.
awk 'BEGIN { printf "5:a\r\n1 10\r\n"; for (i = 1; i <= 2000; i++) printf "5%015d 10\r\n", i; printf "7 10\r\n" }' >many.txt
printf '5:b\r\n1 10\r\n7 10\r\n' >other.txt
mkfifo gone
exec 5<>gone 6>gone 5<&-
"$CLI" --yes intersect many.txt other.txt out.txt drop.txt >&6 2>err.txt
echo "exit $?"
exec 6>&-
grep -v '^Processed' err.txt
od -An -c out.txt
wc -l <drop.txt
