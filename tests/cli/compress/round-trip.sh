# Compress then expand: the worked example's 16 bytes, and the input back with its k lines in
# normalised form (12 at base n 10 becomes 3 12), CR LF on disk.
printf '7:a\r\n3 10\r\n5 10\r\n6 11\r\n' >in.txt
"$CLI" compress in.txt in.bin || exit
od -An -tx1 in.bin
"$CLI" expand in.bin out.txt || exit
od -An -c out.txt
