# Extract K with negative and positive bounds given as plain arguments.
"$CLI" extract-k "$FIXTURES/a.txt" out.txt -5 20 || exit
tr -d '\r' <out.txt
