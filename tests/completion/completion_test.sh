#!/bin/bash
# The bash completion of kelvara-cli, run as bash runs it: COMP_WORDS and COMP_CWORD set, the
# function called, COMPREPLY checked against a table of cases. The commands it offers are the ones
# `kelvara-cli --help` lists, so it cannot fall behind a new command.
# Usage: completion_test.sh KELVARA_CLI COMPLETION_SCRIPT
set -u
cli=$1
script=$2
status=0

# shellcheck source=/dev/null
source "$script" || { echo "FAIL: cannot source $script" >&2; exit 1; }

commands=$("$cli" --help | sed -n '/^Commands and arguments:$/,/^$/{s/^  \([a-z-]*\).*/\1/p}' | LC_ALL=C sort)
[[ -n $commands ]] || { echo "FAIL: no commands found in kelvara-cli --help" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch a.txt b.txt 'b c.txt'
mkdir sub

# check EXPECTED WORD... : the last word is the one completed; EXPECTED is the sorted replies, one a line.
check() {
  local expected=$1
  shift
  COMP_WORDS=(kelvara-cli "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _kelvara_cli kelvara-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local actual
  actual=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
  if [[ $actual != "$expected" ]]; then
    echo "FAIL: kelvara-cli $*|: expected [${expected//$'\n'/, }], got [${actual//$'\n'/, }]" >&2
    status=1
  fi
}

files=$(printf '%s\n' a.txt b.txt 'b c.txt' sub | LC_ALL=C sort)
none=""

#     expected                                  words, the last one being completed
check "$commands"                               ''
check "$commands"                               -y ''
check union                                     un
check $'expand\nextract-k'                      --yes ex
check $'--help\n--version\n--yes'               --
check $'-y'                                     -y
check "$files"                                  union ''
check $'b c.txt\nb.txt'                         union a.txt b
check sub                                       compress s
check "$files"                                  intersect a b c ''
check "$files"                                  union --keep-smaller-p a.txt ''
check "$files"                                  union a b c d ''
check "$none"                                   subtract a b c ''
check "$files"                                  info a b ''
check "$files"                                  split --parts 4 a.txt ''
check "$none"                                   split a.txt OUT --lines ''
check "$none"                                   split a.txt OUT ''
check $'--help\n--lines\n--parts'                split a.txt --
check $'--help\n--json'                         info --
check "$none"                                   set-p IN OUT ''
check "$none"                                   extract-k IN OUT 1 ''
check "$none"                                   extract-k IN OUT 1 5 ''
check "$none"                                   expand IN OUT ''
check $'--help\n--keep-smaller-p'               union --
check $'--help\n--keep-smaller-p'               not-intersect a --
check $'--help\n--no-normalize'                 expand a.txt --
check --help                                    set-p --
check "$none"                                   frobnicate ''

exit $status
