# On a terminal the progress of an input of unknown size (one input through a pipe, of two or of many)
# shows the megabytes read and the rate: no share and no time left, which nothing could tell.
awk 'BEGIN { print "5:a"; for (i = 1; i <= 250000; i++) printf "%d 10\n", 2 * i }' >a.txt
awk 'BEGIN { print "7:b"; for (i = 1; i <= 150000; i++) printf "%d 10\n", 3 * i }' >b.txt
for inputs in "a.txt -" "a.txt - a.txt"; do
  # script runs the command on a terminal of its own and keeps what reaches it (stderr alone) in the file.
  script -qec "cat b.txt | \"$CLI\" union $inputs out.txt -y >/dev/null" progress.txt >/dev/null
  echo "union $inputs: exit $?"
  tr '\r' '\n' <progress.txt | grep -E 'Processed [0-9]+ input lines\.' >lines.txt
  grep -Eq '^[0-9]+\.[0-9] MB read  ([0-9.]+ MB/s  )?Processed [0-9]+ input lines\.' lines.txt && echo "shape ok"
  grep -Eq '%|left' lines.txt || echo "no share, no time left"
done
