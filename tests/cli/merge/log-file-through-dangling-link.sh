# A symbolic link to a file not made yet leads where the write would go: as the output it is the log
# file under another name, and both are refused before anything is written.
ln -s newlog d
"$CLI" -y intersect "$FIXTURES/a.txt" "$FIXTURES/b.txt" d newlog
status=$?
ls
exit $status
