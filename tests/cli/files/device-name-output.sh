# Windows takes NUL, CON, AUX, COM1 ... for its devices, with any extension: an output of such a name
# is refused there, naming it, as a folder is, since nothing would be made. Elsewhere they are files.
printf '7:a\r\n3 10\r\n' >in.txt
"$CLI" -y set-p in.txt aux.txt 5
echo "exit $?"
"$CLI" -y extract-k in.txt Nul.txt 0 10
echo "exit $?"
"$CLI" -y compress in.txt COM1
echo "exit $?"
ls
