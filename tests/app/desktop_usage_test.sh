#!/bin/sh
# The desktop program's --help and a usage error, answered before any window or display is needed.
#   desktop_usage_test.sh SCRATCH COMMAND...   (COMMAND runs the program: the binary, or wine-run and the .exe)
set -u
scratch=$1
shift
mkdir -p "$scratch"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for option in --help -h; do
  "$@" "$option" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$option: exit $status, want 0"
  head -n 1 "$scratch/out" | grep -qx 'Usage: kelvara \[options\] \[file\]' || fail "$option: no usage line on stdout"
  for shown in ' file ' '-h, --help' '-v, --version'; do
    grep -q -- "$shown" "$scratch/out" || fail "$option: the usage does not show '$shown'"
  done
  grep -q 'kelvara' "$scratch/err" && fail "$option: wrote to stderr"
done

# An unknown option stops the program, even with a file to open; after "--" a name is a file.
for line in '--frobnicate' 'some-file.txt --frobnicate' '-x -- --help'; do
  # shellcheck disable=SC2086  # the cases are split into arguments on purpose
  "$@" $line >"$scratch/out" 2>"$scratch/err"
  status=$?
  case $line in *frobnicate*) name=--frobnicate ;; *) name=-x ;; esac
  [ "$status" -eq 2 ] || fail "'$line': exit $status, want 2"
  grep -qx "kelvara: unknown option '$name'" "$scratch/err" || fail "'$line': stderr does not name $name"
  grep -qx "Run 'kelvara --help' for usage." "$scratch/err" || fail "'$line': stderr does not point to --help"
  [ -s "$scratch/out" ] && fail "'$line': wrote to stdout"
done
[ "$failed" -eq 0 ] && echo "usage and usage errors as expected"
exit "$failed"
