#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test, from a fresh machine: the suite built with GCC (build/), each
# fuzz target for half a minute on its seeds (build-fuzz/), the whole-book
# search's tests under ThreadSanitizer (build-tsan/), then the suite built
# with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/); warnings are errors in each. A plain clang build is not
# run as well: the sanitized one compiles the same files with the same
# warnings and runs the same suite, and both did not fit the run's 50
# minutes on two processors. The suite installs each build into a scratch
# prefix and unpacks its Debian package into a scratch root, and opens help
# in those readers; the package of the GCC build (hardened, as
# tools/setup.sh builds) is checked by lintian, and made twice to the same
# bytes. JOBS sets the parallel jobs (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs
step() { echo; echo "=== $*"; }

# On top of what tools/setup.sh installs: GoogleTest and libvterm for the
# suite; StormLib, the reference our implode and explode are held to; clang
# and its runtimes (libFuzzer, the sanitizers) for the test builds; a print
# spooler (cupsd, lp, lpadmin) for the print end-to-end test; lintian, mandoc
# and desktop-file-utils for the package's checks; clang-tidy; the
# benchmarks' peers; GNU screen for the test of Esc inside it.
export EXTRA_PACKAGES="libvterm-dev libgtest-dev libgmock-dev libstorm-dev clang libclang-rt-14-dev
                       cups cups-client lintian mandoc desktop-file-utils ripgrep less screen clang-tidy"
# The package's files dated by the last commit, so that two packages of the
# same tree are the same bytes.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
export SOURCE_DATE_EPOCH

step "GCC"
bash tools/setup.sh -DBUILD_TESTING=ON -DREADER_WERROR=ON

# The floors of the includes, and one definition of each name across the
# libraries (read from the build just made).
step "layers"
bash tools/includes.sh >/dev/null || { bash tools/includes.sh | grep "UP A FLOOR\|circle\|no floor\|ONLY)"; exit 1; }
# CONTRIBUTING.md shows the list as the tree draws it (its one fenced block).
diff <(bash tools/includes.sh) <(sed -n '/^```$/,/^```$/p' CONTRIBUTING.md | grep -v '^```$') ||
  { echo "CONTRIBUTING.md: the list of includes differs from bash tools/includes.sh's (above)"; exit 1; }
bash tools/escapes.sh
bash tools/spdx.sh --check
bash tools/definitions.sh build

step "GCC tests"
ctest --test-dir build --output-on-failure -j"$jobs"

# The Debian package of the GCC build: lintian with no error and no
# warning, every manual page and the desktop file clean, and a second
# package the same bytes.
step "package"
started=$SECONDS
rm -rf build/package
for n in 1 2; do
  (cd build && cpack -G DEB -B "package/$n" >/dev/null)
done
[ "$(sha256sum build/package/[12]/*.deb | awk '{ print $1 }' | uniq | wc -l)" -eq 1 ] ||
  { echo "two packages of the same build differ" >&2; exit 1; }
lintian --pedantic --info --fail-on error,warning build/package/1/*.deb
for page in docs/*.1; do mandoc -Tlint "$page"; done
desktop-file-validate packaging/quirestack-reader.desktop
echo "package checks: $((SECONDS - started)) s"

configure() {   # DIR, then cmake options
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREADER_WERROR=ON "$@" >/dev/null
}

# The .clang-tidy checks on every product file (compile commands only: a
# few minutes on two processors).
step "clang-tidy"
bash tools/tidy.sh build-tidy

step "fuzz targets"
configure build-fuzz -DREADER_FUZZ=ON -DREADER_FUZZ_SECONDS=30
cmake --build build-fuzz --target fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"

# The search's workers against the threads that start and stop them: the
# engine's tests (every thread count against one) and the find commands'.
step "ThreadSanitizer (the whole-book search)"
configure build-tsan -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan --target booksearch_tests bookfind_tests -j"$jobs"
for t in build-tsan/tests/book/search/booksearch_tests build-tsan/tests/book/find/bookfind_tests; do
  TSAN_OPTIONS=halt_on_error=1 "$t" --gtest_brief=1
done

# The whole suite last, so that the run ends with its count.
step "AddressSanitizer and UndefinedBehaviorSanitizer"
configure build-asan -DREADER_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
