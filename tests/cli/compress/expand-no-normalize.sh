# --no-normalize writes every rebuilt k line at the base n: 12 10, not 3 12. The first k line is
# written as stored in both modes.
printf '7:a\n4 10\n6 10\n6 11\n' >in.txt
"$CLI" compress in.txt in.bin || exit
"$CLI" expand in.bin normalised.txt || exit
"$CLI" expand --no-normalize in.bin at-base-n.txt || exit
tr -d '\r' <normalised.txt
tr -d '\r' <at-base-n.txt
