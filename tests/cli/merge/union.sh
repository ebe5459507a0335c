# Union of two small files: the header with the larger p, every k once, CR LF on disk.
"$CLI" union "$FIXTURES/a.txt" "$FIXTURES/b.txt" out.txt || exit
od -An -c out.txt
