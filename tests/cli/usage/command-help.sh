# Each command's help, wherever -h or --help stands, is its own: what it does, its synopsis, its options
# and an example, on stdout with exit 0; not the parser's list of positionals nor the program's rules.
for command in union intersect not-intersect subtract set-p extract-k split info compress expand; do
  "$CLI" "$command" --help >help.txt || echo "$command --help: exit $?"
  usage=$(grep '^Usage: ' help.txt)
  example=$(sed -n '/^Example:$/{n;p}' help.txt)
  echo "$command: $usage | $(grep -c '^  -' help.txt) options |$example"
  grep -Eq 'Positionals|ARGUMENTS|Commands and arguments|Exit status' help.txt && echo "$command: not its own help"
  "$CLI" "$command" -h | cmp -s - help.txt || echo "$command: -h differs from --help"
done
echo "== anywhere: before the command, among the arguments, after them"
"$CLI" --help union | head -n 1
"$CLI" split in.txt -h share | sed -n '/^Usage/p'
"$CLI" -y extract-k a b 1 2 --help | sed -n '/^Usage/p'
echo "== after \"--\" it is an argument"
"$CLI" set-p -- missing.txt --help 5 >/dev/null
echo "exit $?"
ls
