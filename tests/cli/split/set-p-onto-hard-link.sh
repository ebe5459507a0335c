# A hard link is the input under another name too: refused before anything is written.
cp "$FIXTURES/a.txt" in.txt && ln in.txt link.txt
"$CLI" --yes set-p in.txt link.txt 9
status=$?
cmp in.txt "$FIXTURES/a.txt" && echo "input untouched"
exit $status
