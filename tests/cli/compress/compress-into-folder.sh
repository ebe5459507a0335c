# A folder named as the output is refused, and reported as a folder.
printf '7:a\n3 10\n5 10\n' >in.txt
mkdir out
"$CLI" --yes compress in.txt out
status=$?
ls out
exit $status
