#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and packaging the
# reader and its tools need (once) and builds them into build/ with GCC,
# without the tests, hardened as Debian builds its packages (the flags of
# dpkg-buildflags for hardening=+all). Arguments go on to cmake (tools/test.sh
# turns the tests on that way); EXTRA_PACKAGES names more packages to install
# with these. `(cd build && cpack -G DEB)` then makes the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
# ncurses for terminfo, pandoc for bookmake's documents, utf8proc and
# libunibreak for text in any script, simdjson for pandoc's JSON (measured
# against nlohmann-json on a 10 MB EPUB: 8x faster, a sixth of the memory),
# zlib, libbz2 and liblzma for compressed documents; dpkg-dev for the
# hardening flags and the package's dependencies (dpkg-buildflags,
# dpkg-shlibdeps).
packages="cmake g++ pkg-config libncurses-dev pandoc dpkg-dev libutf8proc-dev libunibreak-dev libsimdjson-dev zlib1g-dev libbz2-dev liblzma-dev ${EXTRA_PACKAGES:-}"
if [ "$(dpkg-query -W -f='${Status}\n' $packages 2>/dev/null | grep -c 'install ok installed')" -ne "$(echo $packages | wc -w)" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages
fi
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DREADER_WERROR=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
