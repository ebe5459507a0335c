# An output that another process holds open is refused: the compression cannot make it anew, and the
# other process's file stays as it is, also once that process lets it go, and also when it allows
# others to delete the file (which a Windows program may).
printf '7:a\n3 10\n5 10\n' >in.txt
for how in "" --allow-delete; do
  exec 3> >($HOLD $how out.bin >held.txt)
  for _ in $(seq 500); do grep -q held held.txt 2>/dev/null && break; sleep 0.02; done
  tr -d '\r' <held.txt  # a Windows program ends its lines with CR LF
  "$CLI" --yes compress in.txt out.bin >log.txt
  echo "exit $?"
  head -n 1 log.txt
  exec 3>&-
  wait
  # The holder has ended: its file is there as it left it.
  cat out.bin
  rm -f held.txt
done
