# --yes answers the overwrite query with Yes.
echo old >out.txt
"$CLI" --yes union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt && wc -l <out.txt
