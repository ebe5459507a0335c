# A compressed input is recognised by what it is, not by its first byte: headers that start with a
# letter compress to files that start with a printable byte ('0', '(', '<'), and every command reads
# them, from a file or a pipe, as their expansions. The texts themselves stay text.
n=0
for header in 'abc:def' 'P:1:2' 'x12:5'; do
  n=$((n + 1))
  printf '%s\r\n5 10\r\n6 10\r\n9 11\r\n' "$header" >in$n.txt
  "$CLI" compress in$n.txt in$n.kz >/dev/null || exit
  echo "== $header, compressed to a file that starts with $(head -c 1 in$n.kz)"
  "$CLI" set-p in$n.kz set-p.txt 5 && tr -d '\r' <set-p.txt
  "$CLI" extract-k in$n.kz extract.txt 6 100 >/dev/null && tr -d '\r' <extract.txt
  "$CLI" split in$n.kz part --parts 2 >/dev/null && tr -d '\r' <part01
  "$CLI" info --json in$n.kz in$n.txt
  echo "-- from a pipe"
  cat in$n.kz | "$CLI" set-p - - 7 2>/dev/null | tr -d '\r'
  rm -f set-p.txt extract.txt part0*
done
echo "== union of the three, compressed and not"
"$CLI" union in1.kz in2.txt in3.kz union.txt >/dev/null && tr -d '\r' <union.txt
# Many blocks under such a header: the first stream alone tells, and the rest reads on.
awk 'BEGIN { printf "big:b\r\n"; for (i = 0; i < 60000; i++) printf "%d 20\r\n", 3 * i + 1 }' >big.txt
"$CLI" compress big.txt big.kz >/dev/null || exit
echo "== big, compressed to a file that starts with $(head -c 1 big.kz)"
"$CLI" info big.kz | grep -E '^(kind|k lines|last k):'
"$CLI" expand big.kz big.exp >/dev/null || exit
cat big.kz | "$CLI" set-p - - 9 2>/dev/null | cmp - <("$CLI" set-p big.exp - 9 2>/dev/null) &&
  echo "set-p from a pipe: the same as of the expansion"
