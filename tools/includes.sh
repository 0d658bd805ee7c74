#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tree drawn from its own includes: for each source folder, the folders
# its files include, and whether any include runs up a floor; then any
# circle of book/'s units (a unit is NAME.h with NAME.cpp) that include one
# another; then any product file outside platform/ that includes one of the
# system headers reserved for platform/, and any file of platform/ outside
# its process and terminal folders that includes a header for signals or
# processes. Exit code 1 when an include runs up a floor, a circle is found,
# a folder has no floor yet or a reserved header is included where it may
# not be; 0 otherwise. Tests and benchmarks may include anything and are
# left out.
#
#   bash tools/includes.sh          # the list, as CONTRIBUTING.md shows it
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors, highest first: a folder includes only folders on its own
# floor or below. A new folder gets a line here. bookmake's library stands
# below app/, which makes the book of a document with it (reader FILE).
floors="
tools/bookpack tools/bookpatch tools/helpc                 9
app                                                        7
tools/bookmake                                             6.5
tools/document                                             6.45
tools/common                                               6.4
print                                                      6
book/find                                                  5.2
book/search                                                5.1
book                                                       5
book/text                                                  4.5
utilities                                                  4.2
screens                                                    4
help                                                       3.5
platform/terminal                                          3
platform/tv/colors platform/tv/dialogs platform/tv/help    2.3
platform/tv/controls                                       2.2
platform/tv platform/tv/windows platform/tv/menus            2.1
platform/tv/system                                         2
platform/dos platform/dos/process                          1.1
platform/pc platform/dcl platform/text                     1
"
declare -A floor
while read -r line; do
  [ -n "$line" ] || continue
  level=${line##* }
  for dir in ${line% *}; do floor[$dir]=$level; done
done <<<"$floors"
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# "folder included-folder unit included-unit" for every include of ours.
find app book print screens utilities help platform tools -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
  { grep -o '^#include "[^"]*"' "$file" || true; } | sed 's/^#include "//; s/"$//' | while read -r inc; do
    echo "$(dirname "$file") $(dirname "$inc") ${file%.*} ${inc%.*}"
  done
done >"$edges"

for dir in $(cut -d' ' -f1 "$edges" | sort -u); do
  if [ -z "${floor[$dir]:-}" ]; then
    echo "$dir: no floor; give it one in tools/includes.sh"
    status=1
    continue
  fi
  list=""
  for to in $(awk -v d="$dir" '$1 == d && $2 != d { print $2 }' "$edges" | sort -u); do
    mark=""
    if [ -z "${floor[$to]:-}" ] || above "${floor[$to]}" "${floor[$dir]}"; then
      mark=" (UP A FLOOR)"
      status=1
    fi
    list+=" $to$mark"
  done
  echo "$dir ->${list:- (nothing of ours)}"
done

# A circle of the units of book/ and its folders (the framework's core units, a view and its
# group, may know each other; the reader's subsystems may not): tsort names
# the units that lie on loops.
loop=$(awk '$1 ~ /^book/ && $2 ~ /^book/ && $3 != $4 { print $3, $4 }' "$edges" | sort -u | tsort 2>&1 >/dev/null |
       grep -v 'input contains a loop' | sed 's/^tsort: //' | sort -u | tr '\n' ' ' || true)
if [ -n "$loop" ]; then
  echo "circle in book: $loop"
  status=1
fi

# refuse HEADERS WHERE: names every include of a header HEADERS matches (a
# regular expression of the names between < and >) in the files listed on
# standard input, with WHERE, the place such a header belongs; 1 if any.
refuse() {
  local found
  found=$(sort | xargs grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($1)>" || true)
  if [ -n "$found" ]; then
    echo "$found" | sed "s|\$|  (A HEADER FOR $2 ONLY)|"
    return 1
  fi
}

# The system's headers for descriptors, processes, signals and terminals
# belong to platform/ alone (CONTRIBUTING.md lists them). <regex.h> and
# <getopt.h> are plain libc and allowed anywhere.
find app book print screens utilities help tools -name '*.h' -o -name '*.cpp' |
  refuse 'unistd\.h|fcntl\.h|poll\.h|signal\.h|csignal|termios\.h|sys/[^>]*' "platform/" || status=1
# Within platform/, signals and processes belong to platform/dos/process and
# platform/terminal.
find platform -name '*.h' -o -name '*.cpp' | grep -v '^platform/dos/process/\|^platform/terminal/' |
  refuse 'signal\.h|csignal|spawn\.h|sys/wait\.h' "platform/dos/process AND platform/terminal" || status=1
exit $status
