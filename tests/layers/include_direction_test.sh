#!/usr/bin/env bash
# The layers hold: every #include "folder/..." of the program's own folders points at its own folder or
# at one the layer may use. The layers, from the bottom: the system (os), files (fileio), the input-file
# rules (inputfile), the operations (operation, and beside one another merge and compress), the view
# (form), what both desktop programs decide alike (shell), the form's tables (resources), and the three
# front ends, which do not use one another. The command line has no view: it calls the operations with
# a reporter of its own.
#   include_direction_test.sh SOURCE_ROOT
set -u
root=${1:?usage: include_direction_test.sh SOURCE_ROOT}

declare -A may_use=(
  [os]="os"
  [fileio]="os fileio"
  [inputfile]="os fileio inputfile"
  [operation]="os fileio inputfile operation"
  [merge]="os fileio inputfile operation merge"
  [compress]="os fileio inputfile operation compress"
  [form]="os fileio inputfile operation merge compress form"
  [shell]="os fileio inputfile operation merge compress form shell"
  [resources]="form resources"
  [cli]="os fileio inputfile operation merge compress cli"
  [app]="os fileio inputfile operation merge compress form shell resources app"
  [app-win32]="os fileio inputfile operation merge compress form shell resources app-win32"
)

status=0
checked=0
for folder in "${!may_use[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS=: read -r number line; do
      used=${line#*\"}
      used=${used%%/*}
      # Only the program's own folders are layers; anything else (a file beside this one) is not.
      [ -n "${may_use[$used]+set}" ] || continue
      case " ${may_use[$folder]} " in
        *" $used "*) ;;
        *) echo "${file#"$root"/}:$number: $folder/ may not include $used/: $line"; status=1 ;;
      esac
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$file")
  done < <(find "$root/$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
echo "$checked files checked"
exit $status
