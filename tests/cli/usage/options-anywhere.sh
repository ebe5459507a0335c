# The program's own options are options wherever they stand, up to a "--" that ends them: an option
# after the arguments is no file name. Any other argument that begins with '-' is a value (a negative
# number here), and a file named like an option is reached after "--" or as ./--yes.
printf '7:a\r\n3 10\r\n' >a.txt
printf '8:b\r\n2 10\r\n' >b.txt
printf 'old\r\n' >u.txt
"$CLI" union a.txt b.txt u.txt --yes
echo "exit $?"
tr -d '\r' <u.txt
"$CLI" union a.txt b.txt u.txt -y --keep-smaller-p >/dev/null
head -n 1 u.txt | tr -d '\r'
"$CLI" extract-k a.txt e.txt -5 5 -y >/dev/null
tail -n 1 e.txt | tr -d '\r'
"$CLI" split a.txt part --lines=1 -y | tail -n 1
echo "== after --, and as ./--yes"
"$CLI" -y set-p a.txt -- --yes 5 | tail -n 1
head -n 1 -- --yes | tr -d '\r'
"$CLI" set-p a.txt ./--yes 6 --yes | tail -n 1
head -n 1 -- --yes | tr -d '\r'
echo "== help anywhere"
"$CLI" set-p a.txt --help 7 | head -n 1
echo "== an option of another command, one without its value"
"$CLI" union a.txt b.txt u.txt --json
echo "exit $?"
"$CLI" split a.txt part --parts
echo "exit $?"
ls
