# Without --yes and off a terminal, the overwrite query is answered No: nothing is written, exit 1.
echo keep >out.txt
"$CLI" union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt
status=$?
cat out.txt
exit $status
