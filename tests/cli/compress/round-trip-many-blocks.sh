# A generated input of many blocks, k ascending and descending, comes back line for line (odd k at
# the base n is already in normalised form).
awk 'BEGIN { print "5:big"; for (i = 0; i < 60000; i++) printf "%d 20\n", (i % 7 == 3 ? -1 : 1) * (2 * i + 1) }' >in.txt
"$CLI" compress in.txt in.bin || exit
"$CLI" expand in.bin out.txt || exit
tr -d '\r' <out.txt | cmp - in.txt && echo "same lines"
