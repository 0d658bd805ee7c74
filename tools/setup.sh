#!/usr/bin/env bash
# Installs the Debian packages that building and running the reader and its
# tools need (once) and builds them into build/ with GCC, without the tests.
# Arguments go on to cmake (tools/test.sh turns the tests on that way);
# EXTRA_PACKAGES names more packages to install with these.
set -euo pipefail
cd "$(dirname "$0")/.."
# ncurses for terminfo, StormLib for compressed books, pandoc for bookmake's
# documents, utf8proc and libunibreak for text in any script, simdjson for
# pandoc's JSON (measured against nlohmann-json on a 10 MB EPUB: 8x faster, a sixth
# of the memory).
packages="cmake g++ pkg-config libncurses-dev libstorm-dev pandoc libutf8proc-dev libunibreak-dev libsimdjson-dev ${EXTRA_PACKAGES:-}"
if [ "$(dpkg-query -W -f='${Status}\n' $packages 2>/dev/null | grep -c 'install ok installed')" -ne "$(echo $packages | wc -w)" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DREADER_WERROR=OFF "$@" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
