#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one libFuzzer program on a scratch copy of its seed corpus, so that
# the inputs it finds never land in the source tree.
#   run.sh PROGRAM CORPUS_DIR SECONDS
# Fails on a crash, a leak, a sanitizer report or an input slower than 10 s;
# the input that did it is kept as ./crash-*, ./leak-* or ./timeout-* in the
# directory it was run from, and printed in the log.
set -euo pipefail
program=$1 corpus=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$corpus/." "$scratch/"
"$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$PWD/$(basename "$program")-" "$scratch"
echo "corpus: $(find "$scratch" -type f | wc -l) inputs"
