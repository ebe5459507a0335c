# The result line of a paired comparison (timing.bash's paired_times) against its target.
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# label command reference reference-name target [setup]: prints both medians, the median of the ratios
# and the verdict against the target.
paired() {
  local label=$1 name=$4 target=$5 medians t r q
  medians=$(paired_times "$2" "$3" "${6:-}") || return 1
  read -r t r q <<<"$medians"
  awk -v l="$label" -v t="$t" -v r="$r" -v q="$q" -v n="$name" -v max="$target" 'BEGIN {
    printf("  %-26s %7.3f s   %-34s %7.3f s   ratio %5.2f (target at most %.1f): %s\n",
           l, t, n, r, q, max, (q <= max) ? "ok" : "SLOW")
  }'
}
