#!/usr/bin/env bash
# The installer as a user meets it, in a Wine prefix of its own, made afresh: a silent install puts both
# programs, the README and the licence under Program Files\Kelvara, a shortcut to the desktop program in
# the all-users Start menu (the install is per machine), and an uninstall entry with the version and the publisher; the installed kelvara-cli.exe
# answers --version and the installed kelvara.exe opens its window; a silent uninstall leaves no file,
# shortcut or uninstall entry behind.
#   installer_test.sh MSI WINDOW_PROBE WORK_DIR VERSION SHOWN_VERSION
set -u
msi=$1 probe=$2 work=$3 version=$4 shown=$5
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d'
# Wine's programs start without address-space randomisation, as wine-run starts them: with it, one
# start in some 1500 ends at once, before the program runs (see cmake/wine-run.sh.in).
wine() { setarch "$(uname -m)" -R wine "$@"; }
wineboot() { setarch "$(uname -m)" -R wineboot "$@"; }
rm -rf "$work" && mkdir -p "$work" || exit 1
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null' EXIT
wineboot -i >/dev/null 2>&1 || true
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Kelvara"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec takes a leading / for a switch: name the package from its own folder.
msiexec() { (cd "$(dirname "$msi")" && wine msiexec "$1" "$(basename "$msi")" /qn "${@:2}"); }
shortcuts() { find "$drive" -iname 'Kelvara.lnk' 2>/dev/null; }
# The uninstall entry whose DisplayName is Kelvara: its key, or nothing.
entry() {
  wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -i '^HKEY' | while IFS= read -r key; do
    wine reg query "$key" /v DisplayName 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *Kelvara$' && echo "$key"
  done
}
value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
system_path() { value "$environment_key" PATH; }
on_path() { system_path | tr ';' '\n' | grep -qixF 'C:\Program Files\Kelvara\'; }
# A console started now, in a folder without the program: it finds kelvara-cli through PATH alone.
console_version() { (cd "$work" && wine cmd /c 'kelvara-cli --version' 2>&1 | tr -d '\r'); }
# Wine's uninstall leaves the separator before the entry it removes: compare without a trailing ';'.
path_before=$(system_path)
path_before=${path_before%;}

msiexec /i || fail "the silent install failed"
for file in kelvara.exe kelvara-cli.exe README.txt LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "Program Files\\Kelvara lacks $file"
done
link=$(shortcuts)
all_users_link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelvara.lnk"
[ "$link" = "$all_users_link" ] || fail "the shortcut is not (only) in the all-users Start menu: '$link'"
strings -a "$link" | grep -qF 'C:\Program Files\Kelvara\kelvara.exe' ||
  fail "the shortcut does not point at the installed program: $(strings -a "$link" | tr '\n' ' ')"
key=$(entry)
if [ -z "$key" ]; then
  fail "no uninstall entry named Kelvara"
else
  [ "$(value "$key" DisplayVersion)" = "$version" ] || fail "the uninstall entry's version is '$(value "$key" DisplayVersion)'"
  [ -n "$(value "$key" Publisher)" ] || fail "the uninstall entry has no publisher"
fi

got=$(wine "C:\\Program Files\\Kelvara\\kelvara-cli.exe" --version 2>&1)
[ "$got" = "Kelvara Version $shown" ] || fail "the installed kelvara-cli.exe --version says '$got'"
caption=$(wine "$probe" "C:\\Program Files\\Kelvara\\kelvara.exe" 2>&1 | tr -d '\r')
[ "$caption" = "Untitled - Kelvara" ] || fail "the installed kelvara.exe showed no window: '$caption'"
on_path || fail "the system PATH lacks the install folder: '$(system_path)'"
got=$(console_version)
[ "$got" = "Kelvara Version $shown" ] || fail "a console after the install does not find kelvara-cli: '$got'"

msiexec /x || fail "the silent uninstall failed"
[ ! -e "$installed" ] || fail "the uninstall left $(find "$installed" | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "the uninstall left the shortcut $(shortcuts)"
[ -z "$(entry)" ] || fail "the uninstall left its entry $(entry)"
path_after=$(system_path)
[ "${path_after%;}" = "$path_before" ] || fail "the uninstall left the system PATH '$path_after', not '$path_before'"

# Without the PATH feature: the programs, and PATH as it was.
msiexec /i ADDLOCAL=Programs || fail "the silent install without the PATH feature failed"
[ -f "$installed/kelvara-cli.exe" ] || fail "installed without the PATH feature, kelvara-cli.exe is missing"
! on_path || fail "installed without the PATH feature, the system PATH holds the folder: '$(system_path)'"
got=$(console_version)
[ "$got" != "Kelvara Version $shown" ] || fail "installed without the PATH feature, a console finds kelvara-cli"
msiexec /x || fail "the silent uninstall (without the PATH feature) failed"
[ ! -e "$installed" ] || fail "the uninstall left $(find "$installed" | tr '\n' ' ')"
# Nothing of the installer's in the machine's registry once the server has written it out.
wineserver -w 2>/dev/null
! grep -qi 'kelvara' "$WINEPREFIX/system.reg" || fail "the machine's registry still names Kelvara"

[ $status -eq 0 ] && echo "installed, run and removed: $(basename "$msi")"
exit $status
