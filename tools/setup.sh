#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (once) and
# builds the reader into build/ with GCC.
set -euo pipefail
cd "$(dirname "$0")/.."
# clang and its runtimes (libFuzzer, the sanitizers) for the test builds;
# pandoc for bookmake's documents; a print spooler (cupsd, lp, lpadmin)
# for the print end-to-end test.
packages="cmake g++ pkg-config libncursesw5-dev libstorm-dev libvterm-dev libgtest-dev libgmock-dev
          clang libclang-rt-14-dev pandoc
          cups cups-client"
if [ "$(dpkg-query -W -f='${Status}\n' $packages 2>/dev/null | grep -c 'install ok installed')" -ne "$(echo $packages | wc -w)" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
