# A signal while a union of more inputs than may be open at once waits in its rounds: no output and no
# scratch file is left. The last input is a FIFO, kept open from the start since it can be read only
# once; it has sent more than the first read of an input takes, and then waits.
source "$(dirname "${BASH_SOURCE[0]}")/signal_helpers.bash"
for i in $(seq 1 59); do printf '%d:h\r\n%d 5\r\n' "$i" "$i" >"in$i.txt"; done
mkfifo in60.fifo
exec 3<>in60.fifo
{ printf '60:h\r\n'; seq 100001 105000 | awk '{ printf "%d 5\r\n", $1 }'; } >&3
(ulimit -n 30 && exec env --default-signal=INT "$CLI" union in*.txt in60.fifo out.txt) >log.txt 2>err.txt &
cli=$!
wait_in_pipe "$cli" read
echo "scratch files while it waits: $(ls -a | grep -c kelvara-union)"
kill -INT "$cli"
wait_taken "$cli"
wait "$cli"
echo "exit $?"
exec 3>&-
cat log.txt err.txt
left out.txt
echo "scratch files after: $(ls -a | grep -c kelvara-union)"
