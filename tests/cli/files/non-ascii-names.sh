# File names beyond ASCII work in every command: they are UTF-8 on Linux and UTF-16 at the Windows calls.
printf '5:ä\r\n1 10\r\n3 10\r\n' >'äöü-в.txt'
printf '7:ж\r\n2 10\r\n3 10\r\n' >'数-2.txt'
"$CLI" union 'äöü-в.txt' '数-2.txt' 'out-ж.txt'
"$CLI" compress 'out-ж.txt' 'packed-é.bin'
"$CLI" expand 'packed-é.bin' 'back-ö.txt' --no-normalize
cmp 'out-ж.txt' 'back-ö.txt' && echo "round trip equal"
"$CLI" union 'äöü-в.txt' '数-2.txt' 'out-ж.txt'
echo "exit $?"
ls
