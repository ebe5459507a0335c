# A name that is not UTF-8 comes out of --json as its bytes in base64, from which a script reaches the
# file; a UTF-8 name stays a string. The text form escapes a name's control characters.
printf '7:x\r\n1 10\r\n' >"$(printf 'bad\351\377.txt')"
printf '7:x\r\n2 10\r\n' >"$(printf 'caf\303\251.txt')"
printf '7:x\r\n3 10\r\n' >"$(printf 'new\nline.txt')"
"$CLI" info --json bad*.txt caf*.txt
name=$("$CLI" info --json bad*.txt | sed -n 's/^{"file":{"bytes":"\([^"]*\)"}.*/\1/p' | base64 -d)
cat "$name"
"$CLI" info new*.txt
