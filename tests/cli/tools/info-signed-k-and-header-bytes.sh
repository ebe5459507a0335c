# info shows k signed, as the files hold it; the text form escapes a header's control characters, and
# JSON gives a header that is not UTF-8 as its bytes in base64, one that is as a plain string.
printf '5:\033[31mred\033[0m\tend\r\n-5 10\r\n-1 10\r\n3 10\r\n' >esc.txt
printf '7:caf\303\251 \351\377\r\n-9223372036854775808 10\r\n9223372036854775807 10\r\n' >latin.txt
"$CLI" info esc.txt latin.txt
"$CLI" info --json esc.txt latin.txt
