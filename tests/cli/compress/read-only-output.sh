# A write-protected output is refused with the system's reason and left as it was, by compress as by
# the text commands. As root, the commands run as an unprivileged user, whom the protection binds.
printf '7:a\r\n3 10\r\n5 10\r\n' >in.txt
printf 'old\n' >ro.bin
printf 'old\n' >ro.txt
chmod 444 ro.bin ro.txt
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod a+rwx . ..
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" "$CLI" --yes compress in.txt ro.bin
echo "compress: exit $?"
"${as_user[@]}" "$CLI" --yes set-p in.txt ro.txt 5 2>&1
echo "set-p: exit $?"
cat ro.bin ro.txt
stat -c '%a %n' ro.bin ro.txt
