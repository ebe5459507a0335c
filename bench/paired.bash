# Paired timing for the benchmark scripts: a command and its reference run alternately, so that a busy
# moment of the machine falls on both alike; the medians and the median of the ratios are reported.
# Uses PAIRS (default 11: five pairs could not tell a change of 10 % on a busy machine).

seconds() {  # command: its wall time
  local start end
  start=$EPOCHREALTIME
  eval "$1" >/dev/null 2>&1
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# label command reference reference-name target [setup]: PAIRS alternate runs of each, `setup` before
# every run; prints both medians, the median of the ratios and the verdict against the target.
paired() {
  local label=$1 command=$2 reference=$3 name=$4 target=$5 setup=${6:-true} i t r ratios="" ts="" rs=""
  for ((i = 0; i < ${PAIRS:-11}; i++)); do
    eval "$setup"
    t=$(seconds "$command")
    eval "$setup"
    r=$(seconds "$reference")
    ts+="$t"$'\n'
    rs+="$r"$'\n'
    ratios+=$(awk -v t="$t" -v r="$r" 'BEGIN { printf "%.4f", t / r }')$'\n'
  done
  awk -v l="$label" -v t="$(printf '%s' "$ts" | median)" -v r="$(printf '%s' "$rs" | median)" \
      -v q="$(printf '%s' "$ratios" | median)" -v n="$name" -v max="$target" 'BEGIN {
    printf("  %-26s %7.3f s   %-34s %7.3f s   ratio %5.2f (target at most %.1f): %s\n",
           l, t, n, r, q, max, (q <= max) ? "ok" : "SLOW")
  }'
}
