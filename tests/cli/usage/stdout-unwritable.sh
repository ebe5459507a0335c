# The log on stdout is checked like any output: a full disk or a closed stdout gives a write error
# on stderr and exit status 1, instead of a silent loss.
"$CLI" --yes union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt >/dev/full
echo "full: $?"
"$CLI" --yes union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt >&-
echo "closed: $?"
# The closed stdout is not taken by a file the run opens: the output holds only its own lines.
tr -d '\r' <out.txt
"$CLI" --version >/dev/full
echo "version: $?"
