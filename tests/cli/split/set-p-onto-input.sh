# The output may not be the input under another name: refused before anything is written.
cp "$FIXTURES/a.txt" in.txt && mkdir sub
"$CLI" --yes set-p in.txt ./sub/../in.txt 9
status=$?
cmp in.txt "$FIXTURES/a.txt" && echo "input untouched"
exit $status
