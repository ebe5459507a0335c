# Off a terminal, progress lines go to stderr as plain lines; stdout keeps the log without them.
{ printf '1:x\r\n'; seq 1 250000 | sed 's/$/ 7\r/'; } >big.txt
printf '2:y\r\n1 7\r\n' >small.txt
"$CLI" union big.txt small.txt out.txt
