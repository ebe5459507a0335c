# A full disk is an error with the system's text, never a success line.
printf '7:a\n3 10\n5 10\n6 11\n' >in.txt
"$CLI" compress in.txt in.bin >/dev/null || exit
"$CLI" --yes expand in.bin /dev/full
