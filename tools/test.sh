#!/usr/bin/env bash
# Every test, from a fresh machine: the suite built with GCC (build/) and
# with clang (build-clang/), each fuzz target for a minute on its seeds
# (build-fuzz/), then the suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/). JOBS sets the parallel jobs (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs
step() { echo; echo "=== $*"; }

step "GCC"
bash tools/setup.sh
ctest --test-dir build --output-on-failure -j"$jobs"

configure() {   # DIR, then cmake options
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

step "clang"
configure build-clang
cmake --build build-clang -j"$jobs"
ctest --test-dir build-clang --output-on-failure -j"$jobs"

step "fuzz targets"
configure build-fuzz -DREADER_FUZZ=ON
cmake --build build-fuzz --target fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"

# The whole suite last, so that the run ends with its count.
step "AddressSanitizer and UndefinedBehaviorSanitizer"
configure build-asan -DREADER_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
