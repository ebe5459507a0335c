#!/bin/sh
# The manual pages format without a warning, and kelvara-cli(1) shows every command that
# `kelvara-cli --help` lists, with the same arguments and option, and every global option.
# Usage: man_pages_test.sh KELVARA_CLI DOCS_DIR
set -u
cli=$1
docs=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

command -v groff >/dev/null || { echo "FAIL: groff not found (Debian package groff-base)" >&2; exit 1; }

for page in "$docs/kelvara-cli.1" "$docs/kelvara.1"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: groff warns:
$warnings"
done

# The page as a reader sees it, one line per synopsis entry, without bold or underline.
text=$(groff -man -Tascii -rLL=200n -P-cbou "$docs/kelvara-cli.1" 2>/dev/null) || fail "groff cannot render kelvara-cli.1"
help=$("$cli" --help) || fail "kelvara-cli --help failed"

# "  union         IN1 IN2 OUT [--keep-smaller-p]" becomes "union IN1 IN2 OUT [--keep-smaller-p]".
usages=$(printf '%s\n' "$help" | sed -n '/^Commands and arguments:$/,/^$/{/^  /p}' | sed 's/^ *//; s/  */ /g')
[ -n "$usages" ] || fail "no commands found in kelvara-cli --help"
missing=$(printf '%s\n' "$usages" | while IFS= read -r usage; do
  printf '%s\n' "$text" | grep -qF -- "kelvara-cli [-y|--yes] $usage" || printf '%s\n' "$usage"
done)
[ -z "$missing" ] || fail "kelvara-cli(1) lacks the synopsis of:
$missing"

for option in $(printf '%s\n' "$help" | sed -n '/^Options:$/,/^$/p' | grep -o -- '--*[a-z][a-z-]*'); do
  printf '%s\n' "$text" | grep -qF -- "$option" || fail "kelvara-cli(1) lacks the option $option"
done

exit $status
