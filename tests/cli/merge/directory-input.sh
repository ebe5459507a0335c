# A folder passes the existence check and fails to open, with the system's text.
mkdir folder
"$CLI" union folder "$FIXTURES/b.txt" out.txt
