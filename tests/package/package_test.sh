#!/bin/sh
# Builds the .deb with CPack in a folder of its own (its staging too, so that it never meets a `make package`
# of the same build), unpacks it with dpkg -x into a throwaway root and checks what a user would get:
# every file in its place under /usr and nothing elsewhere, a computed Depends, a kelvara-cli that runs
# from there, a desktop entry and AppStream metainfo that their validators pass, and a package that
# Debian's own checker, lintian, finds no error or warning in.
# Usage: package_test.sh CPACK CPACK_CONFIG WORK_DIR BUILT_KELVARA_CLI PROJECT_VERSION
set -u
cpack=$1
config=$2
work=$3
built_cli=$4
version=$5
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v $tool >/dev/null || { echo "FAIL: $tool not found (deps/debian-packages.txt)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: expected one .deb in $work/out, found: $*" >&2; exit 1; }
deb=$1
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg -x $deb" >&2; exit 1; }

share=usr/share
icons=$share/icons/hicolor
for file in usr/bin/kelvara usr/bin/kelvara-cli \
            $share/applications/kelvara.desktop \
            $icons/16x16/apps/kelvara.png $icons/32x32/apps/kelvara.png $icons/48x48/apps/kelvara.png \
            $icons/64x64/apps/kelvara.png $icons/128x128/apps/kelvara.png $icons/256x256/apps/kelvara.png \
            $icons/scalable/apps/kelvara.svg \
            $share/man/man1/kelvara-cli.1.gz $share/man/man1/kelvara.1.gz \
            $share/doc/kelvara/copyright $share/doc/kelvara/changelog.gz \
            $share/bash-completion/completions/kelvara-cli \
            $share/metainfo/org.kelvara.Kelvara.metainfo.xml; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
for program in kelvara kelvara-cli; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done

# Nothing outside /usr (an absolute or prefix-relative install path gone wrong), nothing for developers.
stray=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/$' -e '^\./usr/bin/' -e '^\./usr/share/')
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share:
$stray"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
printf '%s\n' "$depends" | grep -q '\blibc6 (>=' || fail "Depends lacks a versioned libc6: '$depends'"
printf '%s\n' "$depends" | grep -q '\blibqt6widgets6\b' || fail "Depends lacks Qt's widgets library: '$depends'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the package's version is '$(dpkg-deb -f "$deb" Version)', the project's $version"
[ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-wine" ] ||
  fail "the package should recommend fonts-wine, not '$(dpkg-deb -f "$deb" Recommends)'"
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" $field)" ] || fail "the package has no $field"
done

# What a user reads before installing names every command, the many-input union among them.
description=$(dpkg-deb -f "$deb" Description)
for command in union intersect not-intersect subtract set-p extract-k split info compress expand; do
  printf '%s\n' "$description" | grep -q "^ *$command " || fail "the package's Description lacks the command $command"
done
printf '%s\n' "$description" | grep -q '^ *union .*many' || fail "the package's Description lacks the union of many files"
metainfo=$root/$share/metainfo/org.kelvara.Kelvara.metainfo.xml
for operation in Union Intersect Not-Intersect Subtract 'Set New P' 'Extract K' Split Info Compress Expand; do
  grep -q "<li>.*\b$operation\b" "$metainfo" || fail "the AppStream description lacks $operation"
done

# The unpacked program runs on its own (no path back into the build tree) and is the one just built.
expected=$("$built_cli" --version)
got=$(cd / && "$root/usr/bin/kelvara-cli" --version 2>&1) || fail "/usr/bin/kelvara-cli --version failed: $got"
[ "$got" = "$expected" ] || fail "the packaged kelvara-cli --version says '$got', the built one '$expected'"

out=$(desktop-file-validate "$root/$share/applications/kelvara.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate:
$out"

if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$root/$share/metainfo/org.kelvara.Kelvara.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate:
$out"
  # The tree as installed: the metainfo's launchable and icon found in the desktop entry and the icon theme.
  out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree:
$out"
else
  echo "appstreamcli not found (Debian package appstream): metainfo not validated"
fi

# lintian: nothing at error or warning level (E: or W:); its notes on running as root are not about the
# package.
if command -v lintian >/dev/null; then
  out=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ')
  [ -z "$out" ] || fail "lintian:
$out"
else
  fail "lintian not found (deps/debian-packages.txt)"
fi

exit $status
