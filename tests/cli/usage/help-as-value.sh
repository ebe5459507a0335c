# After the command, -h and --help are a value where a value follows them (here the output file's name);
# only where none follows do they ask for help.
printf '7:a\r\n3 10\r\n' >good.txt
"$CLI" --yes set-p good.txt --help 7
echo "exit $?"
cat -- --help | tr -d '\r'
"$CLI" set-p good.txt --help | head -n 1
