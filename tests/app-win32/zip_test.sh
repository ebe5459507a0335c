#!/usr/bin/env bash
# The portable zip as a user without install rights meets it: unpacked into an empty folder it holds one
# folder with both programs, the Windows user's README as text (CR LF) and the licence, and both programs
# run from there.
#   zip_test.sh ZIP WINE_RUN WINDOW_PROBE WORK_DIR SHOWN_VERSION
set -u
zip=$1 wine_run=$2 probe=$3 work=$4 shown=$5
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

rm -rf "$work" && mkdir -p "$work" || exit 1
(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip" >&2; exit 1; }
name=$(basename "$zip" .zip)
listing=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
expected="./$name/LICENSE.txt ./$name/README.txt ./$name/kelvara-cli.exe ./$name/kelvara.exe "
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"
readme=$work/$name/README.txt
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt does not end every line in CR LF"
# The user's README, not the developer's: how to use the console program and uninstall, and nothing of
# the build (make targets, Debian packages, pictures that are not shipped).
grep -q 'kelvara-cli union ' "$readme" && grep -q '^Uninstalling' "$readme" ||
  fail "README.txt does not tell how to use kelvara-cli and how to uninstall"
! grep -qiE 'make (run|test)|debian|\.png' "$readme" || fail "README.txt is the developer's README"

folder=$(cd "$work/$name" && pwd)
got=$(cd "$folder" && "$wine_run" kelvara-cli.exe --version 2>&1)
[ "$got" = "Kelvara Version $shown" ] || fail "the unpacked kelvara-cli.exe --version says '$got'"
caption=$(cd "$folder" && "$wine_run" "$probe" kelvara.exe 2>&1 | tr -d '\r')
[ "$caption" = "Untitled - Kelvara" ] || fail "the unpacked kelvara.exe showed no window: '$caption'"

[ $status -eq 0 ] && echo "unpacked and run: $(basename "$zip")"
exit $status
