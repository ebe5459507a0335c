# info: what a file holds, text or compressed, in one pass; --json for scripts.
printf '100:a header\r\n10 5\r\n20 5\r\nnot a k line\r\n15 5\r\n' >in.txt
printf '200:b\n3 7\n5 7\n' >b.txt
"$CLI" compress b.txt b.kz >/dev/null
"$CLI" info in.txt b.kz
"$CLI" info --json in.txt b.kz
echo "== a missing file among others"
"$CLI" info missing.txt b.txt
echo "exit $?"
