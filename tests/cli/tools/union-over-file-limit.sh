# More inputs than may be open at once (a hard limit of 40 files, which cannot be raised): the union
# goes in rounds through scratch files beside the output, which are gone afterwards, and gives what
# one pass gives.
for i in $(seq 1 120); do printf '%d:h\r\n%d 5\r\n%d 5\r\n' "$i" "$i" "$((i + 1000))" >"in$i.txt"; done
(ulimit -n 40 && "$CLI" union in*.txt out.txt) || echo "failed"
"$CLI" union in*.txt one-pass.txt >/dev/null
cmp out.txt one-pass.txt && echo "same as one pass"
head -3 out.txt
ls -a | grep -c kelvara-union
