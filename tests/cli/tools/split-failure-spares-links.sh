# A split that fails takes back what it wrote, but never deletes a file it did not make: a part reached
# through a link is emptied (the link and its target stay), the parts it made go, and the file in the
# way stays as it was.
awk 'BEGIN { printf "7:a\r\n"; for (i = 1; i <= 1000; i++) printf "%d 10\r\n", i }' >in.txt
echo precious >precious.txt
ln -s precious.txt p03
mkdir p05
"$CLI" -y split in.txt p --lines 100
echo "exit $?"
ls
echo "precious.txt holds $(wc -c <precious.txt) bytes"
