#!/usr/bin/env bash
# The Windows build and the Linux build of kelvara-cli give the same bytes: for every command, on inputs
# with CR LF and lone LF ends, a NUL, a Ctrl-Z, a line of exactly one read (389 characters) and longer
# ones, and a compressed file of many blocks (also as an input), both write identical output files and
# log lines.
#   cross_check.sh LINUX_CLI WINDOWS_LAUNCHER WINDOWS_CLI
set -u
linux=$1
launcher=$2
windows=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

piece=$(printf 'y%.0s' $(seq 384))
long=$(printf 'z%.0s' $(seq 600))
{
  printf '5:first input\r\n1 10\r\n3 10\n4 10\r\n'
  printf '6 10 %s' "$piece"; printf '\r\n'
  printf '8 10\0cut\r\n9 11\r\n'
  awk 'BEGIN { for (i = 10; i < 2000; i += 3) printf "%d 10\r\n", i }'
  printf '2002 10 %s\r\n2003 10\r\n\032after the end\r\n' "$long"
} >a.txt
{
  printf '7:second input\r\n1 10\r\n2 10\r\n4 10\r\n6 10\r\n'
  awk 'BEGIN { for (i = 10; i < 2000; i += 2) printf "%d 10\r\n", i }'
  printf '2001 12'
} >b.txt
# About 30 blocks of difference text.
awk 'BEGIN { printf "11:many blocks\r\n"; for (i = 0; i < 60000; i++) printf "%d %d\r\n", 1000003 + 7 * i, 10 + i % 3 }' >big.txt

commands=(
  "union a.txt b.txt out.txt"
  "union a.txt b.txt out.txt --keep-smaller-p"
  "intersect a.txt b.txt out.txt dropped.txt"
  "not-intersect a.txt b.txt out.txt dropped.txt"
  "set-p a.txt out.txt -42"
  "extract-k a.txt out.txt 5 1500"
  "compress big.txt out.txt"
  "compress a.txt out.txt"
  "expand big.bin out.txt"
  "expand big.bin out.txt --no-normalize"
  "union a.txt b.txt big.txt out.txt"
  "union big.bin b.txt a.txt out.txt --keep-smaller-p"
  "subtract big.txt b.txt out.txt"
  "set-p big.bin out.txt 9"
  "info a.txt b.txt big.bin"
  "info --json a.txt big.bin"
)
"$linux" compress big.txt big.bin >/dev/null || { echo "cannot make big.bin"; exit 1; }

status=0
for command in "${commands[@]}"; do
  for side in linux windows; do
    rm -f out.txt dropped.txt
    if [ $side = linux ]; then
      # shellcheck disable=SC2086
      "$linux" $command >"$side.log" 2>/dev/null
    else
      # shellcheck disable=SC2086
      "$launcher" "$windows" $command >"$side.log" 2>/dev/null
    fi
    echo "exit $?" >>"$side.log"
    for file in out.txt dropped.txt; do
      if [ -f "$file" ]; then mv "$file" "$side.$file"; else rm -f "$side.$file"; fi
    done
  done
  for file in log out.txt dropped.txt; do
    if [ -f "linux.$file" ] || [ -f "windows.$file" ]; then
      if ! cmp -s "linux.$file" "windows.$file"; then
        echo "differs: $command: $file"
        status=1
      fi
    fi
  done
done
[ $status = 0 ] && echo "${#commands[@]} commands, outputs and logs identical"
exit $status
