# --help documents every command with its arguments, on stdout.
"$CLI" --help >help.txt || exit
for usage in "union *IN1 IN2 \[IN3 \.\.\.\] OUT \[--keep-smaller-p\]" "intersect *IN1 IN2 OUT LOGFILE \[--keep-smaller-p\]" \
             "not-intersect *IN1 IN2 OUT LOGFILE \[--keep-smaller-p\]" "set-p *IN OUT NEWP" \
             "extract-k *IN OUT LOWER UPPER" "subtract *IN1 IN2 OUT" \
             "split *IN OUT {--parts N | --lines M}" "info *FILE \[FILE \.\.\.\] \[--json\]" "compress *IN OUT" "expand *IN OUT \[--no-normalize\]" \
             "-y,--yes" "--version" "Exit status"; do
  grep -q -- "$usage" help.txt && echo "documented: $usage"
done
