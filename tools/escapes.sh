#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hex escapes in string literals that run into the next character: C and
# C++ read every hex digit after \x, so "\x03Esc" is "\x3E" "sc" and the
# centring byte is lost. Write "\x03" "Esc" instead. Prints each such line
# and exits 1 when there is one; 0 otherwise.
#
#   bash tools/escapes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# A backslash that is itself escaped ("\\x41") starts no escape.
found=$(grep -rnP --include='*.cpp' --include='*.h' --include='*.c' \
             '(?<!\\)(\\\\)*\\x[0-9A-Fa-f]{3}' \
             app book help platform print screens tools tests bench utilities || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "a hex escape runs into the following character: split the literal after it" >&2
  exit 1
fi
