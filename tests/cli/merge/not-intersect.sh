# !Intersect copies the dropped lines, as read, to the activity log file.
"$CLI" not-intersect "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt log.txt || exit
echo "--- out.txt"; tr -d '\r' <out.txt; echo "--- log.txt"; tr -d '\r' <log.txt
