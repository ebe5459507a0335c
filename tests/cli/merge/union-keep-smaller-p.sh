# --keep-smaller-p takes the header of the input with the smaller p.
"$CLI" union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt --keep-smaller-p && head -n1 out.txt | od -An -c
