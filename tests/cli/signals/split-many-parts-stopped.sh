# A split into far more parts than lines honours a stop among the parts that hold the header alone:
# it ends at once, and every part it made is reported and removed.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
awk 'BEGIN { printf "7:a\r\n"; for (i = 1; i <= 1000; i++) printf "%d 10\r\n", i }' >in.txt
"$CLI" split in.txt p --parts 100000 >log.txt 2>err.txt &
cli=$!
for _ in $(seq 6000); do [ -e p01500 ] && break; sleep 0.01; done
kill -TERM "$cli"
wait "$cli"
echo "exit $?"
head -n 2 log.txt
removed=$(grep -c '^interrupted; removed p' err.txt)
[ "$removed" -gt 1500 ] && [ "$removed" -lt 100000 ] && echo "every part it made is reported removed"
grep -v '^interrupted; removed p' err.txt
echo "parts left: $(ls | grep -c '^p')"
