#!/usr/bin/env bash
# The sources are laid out as .clang-format says: every C++ file of the tree, checked with the
# clang-format that `make deps` installs. A file that differs is named with the first lines it would
# change; `clang-format -i FILE` formats it.
#   format_test.sh SOURCE_ROOT
set -u
root=${1:?usage: format_test.sh SOURCE_ROOT}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed (make deps)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
# One run over every file; each that differs is then shown with the first lines it would change.
mapfile -t unformatted < <(clang-format --dry-run --Werror "${files[@]}" 2>&1 |
                           sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do
  echo "not formatted: $file"
  clang-format "$file" | diff -u "$file" - | sed -n '3,12p'
done
echo "${#files[@]} files checked, ${#unformatted[@]} not formatted"
[ ${#unformatted[@]} -eq 0 ]
