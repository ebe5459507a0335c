# A full disk is an error, never a success line.
"$CLI" --yes union "$FIXTURES/a.txt" "$FIXTURES/b.txt" /dev/full
