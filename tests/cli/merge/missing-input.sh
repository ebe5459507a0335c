# A missing input is reported (message on stderr, log line on stdout) and the run ends with exit 1.
"$CLI" union missing.txt "$FIXTURES/b.txt" out.txt
status=$?
ls
exit $status
