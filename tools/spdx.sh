#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence's identifier at the head of every source file of ours: C++
# sources and headers get "// SPDX-License-Identifier: MIT" as their first
# line, shell scripts, CMake files and the bash completion "# ..." (after
# the #! line where there is one). A file that has it already is left as it
# is, so the script may run any number of times.
#
#   bash tools/spdx.sh            # adds the line where it is missing
#   bash tools/spdx.sh --check    # lists the files without it; exit code 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && check=1

# Every source file of ours, with the comment its language takes; the
# build trees, the fuzz seeds and the books are no sources.
sources() {
  find . \( -path ./.git -o -path './build*' -o -path ./tests/fuzz/corpus -o -path ./books \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt \
       -o -path ./packaging/bash-completion \) -print | sort
}

# One block, read whole before it runs: the script heads itself too.
{
missing=0
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
while read -r file; do
  case $file in
  *.cpp | *.h) line="// SPDX-License-Identifier: MIT" ;;
  *) line="# SPDX-License-Identifier: MIT" ;;
  esac
  first=$(head -n 1 "$file")
  at=1
  [[ $first == '#!'* ]] && at=2
  if [ "$(sed -n "${at}p" "$file")" = "$line" ]; then continue; fi
  if [ "$check" = 1 ]; then
    echo "$file: no \"$line\" on line $at"
    missing=1
    continue
  fi
  awk -v at="$at" -v line="$line" 'NR == at { print line } { print } END { if (NR < at) print line }' "$file" >"$scratch"
  cat "$scratch" >"$file"   # in place, so the file keeps its mode
done < <(sources)
exit "$missing"
}
