# The activity log file may not be the output file, even when neither exists yet.
"$CLI" intersect "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt ./out.txt
status=$?
ls
exit $status
