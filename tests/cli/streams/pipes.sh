# "-" as an input reads standard input and as an output writes standard output, with the log on
# stderr, so that commands join by pipes.
cp "$FIXTURES/a.txt" "$FIXTURES/b.txt" .
"$CLI" compress a.txt a.kz >/dev/null && "$CLI" compress b.txt b.kz >/dev/null || exit
echo "== union to stdout, compressed from stdin"
"$CLI" union a.kz b.kz - 2>union.log | "$CLI" compress - all.kz
echo "== union's log"
cat union.log
echo "== expanded to stdout"
"$CLI" expand all.kz - 2>/dev/null
echo "== set-p from stdin"
"$CLI" set-p - out.txt 7 <a.txt && cat out.txt
echo "== an existing output is not asked about when stdin carries an input"
"$CLI" set-p - out.txt 8 <a.txt
echo "== info of stdin"
"$CLI" info - <a.kz
echo "== two inputs from stdin"
"$CLI" union - - out.txt </dev/null
echo "exit $?"
