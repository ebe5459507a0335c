# split: consecutive shares of the k lines, each under the input's header, named as split -d names
# its pieces; put together, the shares' k lines are the input's.
awk 'BEGIN { printf "7:big\r\n"; for (i = 1; i <= 10; i++) printf "%d 20\r\n", i }' >in.txt
"$CLI" split in.txt part --parts 3
for f in part*; do echo "== $f"; cat "$f"; done
tail -q -n +2 part* | cmp - <(tail -n +2 in.txt) && echo "shares give back the input"
rm part*
"$CLI" split in.txt piece --lines 4 | tail -1
ls piece*
echo "== --parts from a pipe"
"$CLI" split - part --parts 2 <in.txt
echo "exit $?"
"$CLI" split - part --lines 6 <in.txt | tail -1
echo "== usage"
"$CLI" split in.txt part
echo "exit $?"
"$CLI" split in.txt part --lines 0
echo "exit $?"
