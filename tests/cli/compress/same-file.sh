# An output that is the input under another name is refused before anything is opened, for both
# commands; the file stays as it was.
printf '7:a\n3 10\n5 10\n' >in.txt
cp in.txt before.txt
"$CLI" --yes compress in.txt ./in.txt
echo "compress: $?"
"$CLI" --yes expand in.txt ./in.txt
echo "expand: $?"
cmp in.txt before.txt && echo "input untouched"
