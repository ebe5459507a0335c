# A union in rounds that fails there leaves an existing output as it was: the output is opened only
# once the rounds are done. The error names the scratch file it could not make. As root, the run in
# a folder it may not write goes as an unprivileged user, whom the protection binds.
for i in $(seq 1 60); do printf '%d:h\r\n%d 5\r\n' "$i" "$i" >"in$i.txt"; done
pids() { sed -E 's/kelvara-union-[0-9]+-/kelvara-union-PID-/'; }

echo "== the output's folder may not be written"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod a+rwx . ..
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir shut
printf 'old\r\n1 5\r\n' >shut/out.txt
chmod a+rw shut/out.txt
chmod 555 shut
(ulimit -n 40 && exec "${as_user[@]}" "$CLI" --yes union in*.txt shut/out.txt) 2>&1 | pids
echo "exit ${PIPESTATUS[0]}"
tr -d '\r' <shut/out.txt
ls -a shut | grep -c kelvara-union

echo "== every scratch file name is taken"
printf 'old\r\n1 5\r\n' >out.txt
# The shell's process id is the program's once it execs it.
(ulimit -n 40 && exec sh -c 'for n in $(seq 0 999); do : >".kelvara-union-$$-$n.tmp"; done
                             exec "$0" --yes union in*.txt out.txt' "$CLI") 2>&1 | pids
echo "exit ${PIPESTATUS[0]}"
tr -d '\r' <out.txt
ls -a | grep -c kelvara-union
