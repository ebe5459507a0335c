# Compressed inputs, recognised by their content whatever their names, give every command what their
# expansions give: the same outputs byte for byte and the same log lines.
awk 'BEGIN { print "5:big"; for (i = 0; i < 60000; i++) printf "%d 20\n", 6 * i + 1 }' >one.txt
awk 'BEGIN { print "9:other"; for (i = 0; i < 50000; i++) printf "%d 20\n", 4 * i + 1 }' >two.txt
"$CLI" compress one.txt one.txt.kz >/dev/null || exit
"$CLI" compress two.txt two.data >/dev/null || exit
"$CLI" expand one.txt.kz one.exp >/dev/null || exit
"$CLI" expand two.data two.exp >/dev/null || exit
same() {  # command arguments on the compressed files, then on the expansions
  "$CLI" "$@" >packed.log
  local packed=$?
  mv out packed.out
  [ -f log ] && mv log packed.dropped
  set -- "${@//one.txt.kz/one.exp}"
  set -- "${@//two.data/two.exp}"
  "$CLI" "$@" >plain.log
  echo "$1: exit $packed and $?"
  cmp packed.out out && diff <(sed 's/one.txt.kz/one.exp/; s/two.data/two.exp/' packed.log) plain.log &&
    { [ ! -f log ] || cmp packed.dropped log; } && echo "$1: same output and log"
  rm -f out log packed.*
}
same union one.txt.kz two.data out
same union two.data one.txt.kz one.exp out --keep-smaller-p
same intersect one.txt.kz two.data out log
same not-intersect one.txt.kz two.data out log
same subtract one.txt.kz two.data out
same set-p one.txt.kz out 77
same extract-k two.data out 1000 9000
"$CLI" union one.txt.kz two.data out
