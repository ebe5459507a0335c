# Set New P: a value beginning with '-' is the new p, not an option.
"$CLI" set-p "$FIXTURES/a.txt" out.txt -5 || exit
od -An -c out.txt
