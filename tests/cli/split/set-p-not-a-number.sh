# A new p that is not a number reads as 0, as on the form; an empty argument is an empty field.
"$CLI" set-p "$FIXTURES/a.txt" out.txt abc && head -n1 out.txt
"$CLI" --yes set-p "$FIXTURES/a.txt" out.txt "" && head -n1 out.txt
