#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy with the tree's .clang-tidy on every product file (app/, book/,
# print/, screens/, utilities/, help/, platform/, tools/; not the tests or
# benches), from the compile_commands.json of a clang build made here
# (configured only; nothing is compiled). Any finding fails the run.
# Usage: tools/tidy.sh [BUILD_DIR] (build-tidy/ by default); JOBS as nproc.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-tidy}
if [ ! -f "$dir/compile_commands.json" ]; then
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF >/dev/null
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -p "$dir" -j "${JOBS:-$(nproc)}" \
     "$PWD/(app|book|print|screens|utilities|help|platform|tools)/" >"$log" 2>&1; then
  sed "s/\x1b\[[0-9;]*m//g" "$log" | grep -E -A3 "(warning|error): " || tail -20 "$log"
  exit 1
fi
