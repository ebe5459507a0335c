# A compressed file cut inside its only stream: the decoder's result in the log, no closing line,
# exit status 1.
printf '7:a\n3 10\n5 10\n6 11\n' >in.txt
"$CLI" compress in.txt in.bin >/dev/null || exit
head -c 9 in.bin >cut.bin
"$CLI" expand cut.bin out.txt
