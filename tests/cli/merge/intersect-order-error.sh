# An input that goes backwards ends Intersect with an error line, the closing line and exit 1.
"$CLI" intersect "$FIXTURES/descending.txt" "$FIXTURES/a.txt" out.txt log.txt
status=$?
echo "--- out.txt"; tr -d '\r' <out.txt; echo "--- log.txt"; tr -d '\r' <log.txt
exit $status
