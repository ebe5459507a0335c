# Every help text fits 80 columns, and the program's lists each command once, with its arguments.
for args in "" union intersect not-intersect subtract set-p extract-k split info compress expand; do
  # shellcheck disable=SC2086
  "$CLI" $args --help | awk -v name="${args:-kelvara-cli} --help" 'length > 80 { print name ": " length " columns: " $0 }'
done
"$CLI" --help >help.txt
for command in union intersect not-intersect subtract set-p extract-k split info compress expand; do
  echo "$command: listed $(grep -Ec -- "^  $command +[A-Z]" help.txt) times"
done
