# A control character in a path is shown escaped in every line printed, so that a file name cannot
# break a log line or pass for one of its own.
printf '7:a\r\n3 10\r\n' >in.txt
missing=$'gone\nSplit is done'
"$CLI" --yes set-p "$missing" out.txt 5 2>&1
echo "exit $?"
name=$'out\tnew\\\033.txt'
"$CLI" --yes set-p in.txt "$name" 5 >/dev/null
"$CLI" set-p in.txt "$name" 6 2>&1
ls -b
