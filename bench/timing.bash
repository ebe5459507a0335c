# How the benchmark scripts time a command: one run, the best of several, or paired with a reference.
# A command is a shell string, evaluated with its output discarded unless it redirects it itself; one
# that fails ends the measurement with an error, since its time would mean nothing.
# REPEAT runs make a best time (default 3); PAIRS pairs make the medians of a paired comparison
# (default 11: five pairs could not tell a change of 10 % on a busy machine).

REPEAT=${KELVARA_BENCH_REPEAT:-3}
PAIRS=${KELVARA_BENCH_PAIRS:-11}

time_once() {  # command: its wall time in seconds
  local start end
  start=$EPOCHREALTIME
  if ! eval "$1" >/dev/null 2>&1; then
    echo "${0##*/}: failed: $1" >&2
    return 1
  fi
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }'
}

# Of numbers, one a line on stdin.
minimum() { sort -g | head -n 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

best_time() {  # command [setup]: the best of REPEAT runs, setup run untimed before each
  local i t times=""
  for ((i = 0; i < REPEAT; i++)); do
    eval "${2:-}"
    t=$(time_once "$1") || return 1
    times+=$t$'\n'
  done
  printf '%s' "$times" | minimum
}

# command reference [setup]: PAIRS runs of each in turn, setup untimed before every run, so that a busy
# moment of the machine falls on both alike; prints the median time of the command, that of the
# reference and the median of the ratios of the pairs.
paired_times() {
  local i t r ts="" rs="" ratios=""
  for ((i = 0; i < PAIRS; i++)); do
    eval "${3:-}"
    t=$(time_once "$1") || return 1
    eval "${3:-}"
    r=$(time_once "$2") || return 1
    ts+=$t$'\n'
    rs+=$r$'\n'
    ratios+=$(awk -v t="$t" -v r="$r" 'BEGIN { printf "%.4f", t / r }')$'\n'
  done
  echo "$(printf '%s' "$ts" | median) $(printf '%s' "$rs" | median) $(printf '%s' "$ratios" | median)"
}
