#!/usr/bin/env bash
# Times kelvara-cli compress and expand on a generated file of 10 million k lines (about 170 MB, CR LF)
# beside gzip -6, compress (LZW), zstd -1, -3 and -19 -T2 of the same file and their decompression, and
# prints the output sizes and the ratios against the targets: Compress in at most 0.6 times the time of
# zstd -1, with an output smaller than zstd -19's; Expand at least as fast as zstd -d of the same lines
# compressed by zstd -1.
#
# usage: bench/codec.sh BINDIR
# Inputs are kept in $KELVARA_BENCH_DIR (default /tmp/kelvara-bench). Every time is the best of
# $KELVARA_BENCH_REPEAT rounds (default 3), the tools taking turns within each round so that a busy
# moment of the machine falls on all of them alike, each after a sync. zstd -19 takes minutes: it runs once per input and
# its file and time are kept beside the input (remove them, or set KELVARA_BENCH_FRESH=1, to redo it).
set -euo pipefail

BIN=${1:?usage: bench/codec.sh BINDIR}
WORK=${KELVARA_BENCH_DIR:-/tmp/kelvara-bench}
CLI="$BIN/kelvara-cli"
mkdir -p "$WORK"
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"
for tool in gzip compress zstd; do
  command -v "$tool" >/dev/null || { echo "codec.sh: $tool not found (packages gzip, ncompress, zstd)" >&2; exit 2; }
done

# 11-digit k, steps up to 10000, n 100: about 17 bytes a line.
IN=$WORK/codec-klines.txt
[[ -s "$IN" ]] || "$BIN/kelvara-bench-gen" "$IN" 10000000 1 10000000000 10000 100
cat "$IN" >/dev/null  # into the page cache
SIZE=$(stat -c %s "$IN")

declare -A times  # label -> its times so far, one a line

# label command: one run, its time added to the label's. The outputs of the runs before are first
# written back to the disk, so that their write-back does not fall on this run.
time_run() {
  local t
  sync
  t=$(time_once "$2") || exit 1
  times[$1]+=$t$'\n'
}

# The compressors: label, output file, command (IN and OUT stand for the paths).
COMPRESSORS=(
  "kelvara-cli compress|$WORK/codec.kvz|'$CLI' -y compress '$IN' OUT"
  "gzip -6|$WORK/codec.gz|gzip -6 -c '$IN' > OUT"
  "compress (LZW)|$WORK/codec.Z|compress -c '$IN' > OUT"
  "zstd -1|$WORK/codec.1.zst|zstd -q -1 -f '$IN' -o OUT"
  "zstd -3|$WORK/codec.3.zst|zstd -q -3 -f '$IN' -o OUT"
)
# The decompressors: label, input file, command (OUT stands for the output path).
DECOMPRESSORS=(
  "kelvara-cli expand|$WORK/codec.kvz|'$CLI' -y expand '$WORK/codec.kvz' OUT"
  "kelvara-cli expand --no-normalize|$WORK/codec.kvz|'$CLI' -y expand '$WORK/codec.kvz' OUT --no-normalize"
  "gzip -d|$WORK/codec.gz|gzip -d -c '$WORK/codec.gz' > OUT"
  "uncompress|$WORK/codec.Z|compress -d -c '$WORK/codec.Z' > OUT"
  "zstd -d (of -1)|$WORK/codec.1.zst|zstd -q -d -f '$WORK/codec.1.zst' -o OUT"
  "zstd -d (of -3)|$WORK/codec.3.zst|zstd -q -d -f '$WORK/codec.3.zst' -o OUT"
  "zstd -d (of -19)|$WORK/codec.19.zst|zstd -q -d -f '$WORK/codec.19.zst' -o OUT"
)
OUT=$WORK/codec-out

# zstd -19 -T2, once per input.
Z19=$WORK/codec.19.zst
Z19_TIME=$WORK/codec.19.time
if [[ -n "${KELVARA_BENCH_FRESH:-}" || ! -s "$Z19" || ! -s "$Z19_TIME" || "$Z19" -ot "$IN" ]]; then
  rm -f "$Z19"
  t=$(time_once "zstd -q -19 -T2 -f '$IN' -o '$Z19'")
  echo "$t" >"$Z19_TIME"
fi

# Each round starts one tool further down the lists, so that no tool always runs first after the
# compressors or the decompressors of the round before.
for ((round = 0; round < REPEAT; round++)); do
  for ((i = 0; i < ${#COMPRESSORS[@]}; i++)); do
    IFS='|' read -r label file command <<<"${COMPRESSORS[(i + round) % ${#COMPRESSORS[@]}]}"
    rm -f "$file"
    time_run "$label" "${command//OUT/"'$file'"}"
  done
  for ((i = 0; i < ${#DECOMPRESSORS[@]}; i++)); do
    IFS='|' read -r label file command <<<"${DECOMPRESSORS[(i + round) % ${#DECOMPRESSORS[@]}]}"
    rm -f "$OUT"
    time_run "$label" "${command//OUT/"'$OUT'"}"
    # Every decompressor but the normalising expansion gives the input back byte for byte.
    if [[ $label != "kelvara-cli expand" ]] && ! cmp -s "$OUT" "$IN"; then
      echo "codec.sh: $label does not give the input back" >&2
      exit 1
    fi
  done
done
rm -f "$OUT"

declare -A best  # label -> best seconds
for label in "${!times[@]}"; do
  best[$label]=$(printf '%s' "${times[$label]}" | minimum)
done
best["zstd -19 -T2"]=$(cat "$Z19_TIME")

mb=$(awk -v b="$SIZE" 'BEGIN { printf "%.1f", b / 1e6 }')
echo "Codec on $(basename "$IN"): $SIZE bytes ($mb MB, $(wc -l <"$IN") lines), best of $REPEAT" \
  "(zstd -19 -T2: 1 run, kept with its output)"
printf "  %-34s %8s %9s %14s %7s\n" "Compress" "time" "MB/s" "output bytes" "of input"
for entry in "${COMPRESSORS[@]}" "zstd -19 -T2|$Z19|"; do
  IFS='|' read -r label file command <<<"$entry"
  awk -v l="$label" -v s="${best[$label]}" -v mb="$mb" -v o="$(stat -c %s "$file")" -v i="$SIZE" 'BEGIN {
    printf "  %-34s %8.3f s %7.0f %14d %6.1f%%\n", l, s, mb / s, o, 100 * o / i
  }'
done
printf "  %-34s %8s %9s\n" "Expand" "time" "MB/s"
for entry in "${DECOMPRESSORS[@]}"; do
  IFS='|' read -r label file command <<<"$entry"
  awk -v l="$label" -v s="${best[$label]}" -v mb="$mb" 'BEGIN { printf "  %-34s %8.3f s %7.0f\n", l, s, mb / s }'
done

# Ratios against the targets (lower is better for all three).
awk -v c="${best["kelvara-cli compress"]}" -v z1="${best["zstd -1"]}" \
    -v o="$(stat -c %s "$WORK/codec.kvz")" -v o19="$(stat -c %s "$Z19")" \
    -v e="${best["kelvara-cli expand"]}" -v en="${best["kelvara-cli expand --no-normalize"]}" \
    -v d="${best["zstd -d (of -1)"]}" -v dn="zstd -d (of -1)" 'BEGIN {
  printf "  Compress time   %5.2f x zstd -1           %s (target at most 0.6)\n", c / z1, c <= 0.6 * z1 ? "ok  " : "SLOW"
  printf "  Compress output %5.3f x zstd -19 -T2      %s (target below 1)\n", o / o19, o < o19 ? "ok  " : "BIG "
  printf "  Expand time     %5.2f x %-18s %s (target at most 1)\n", e / d, dn, e <= d ? "ok  " : "SLOW"
  printf "  Expand --no-normalize time %5.2f x %s\n", en / d, dn
}'

# The LZW block codec alone on the same blocks (thread CPU time, so a busy machine counts less).
echo "  The LZW codec alone on these blocks, CPU time, best of $REPEAT:"
"$BIN/kelvara-bench-codec" "$WORK/codec.kvz" "$REPEAT" | sed 's/^/  /'
