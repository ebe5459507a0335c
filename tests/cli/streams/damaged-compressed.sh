# A compressed input cut short or damaged inside is an error line that names the file, never a short
# read that passes for the whole.
awk 'BEGIN { print "5:big"; for (i = 0; i < 60000; i++) printf "%d 20\n", 2 * i + 1 }' >in.txt
"$CLI" compress in.txt in.kz >/dev/null || exit
size=$(wc -c <in.kz)
head -c $((size - 100)) in.kz >cut.kz
"$CLI" set-p cut.kz out.txt 3
echo "exit $?"
# Bytes overwritten in the middle of the second block.
cp in.kz bad.kz
printf '\377\377\377\377\377\377\377\377' | dd of=bad.kz bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
"$CLI" union in.txt bad.kz out2.txt
echo "exit $?"
"$CLI" info bad.kz
echo "exit $?"
