#!/usr/bin/env bash
# Installs the Debian packages the build needs (once) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
packages="cmake g++ pkg-config libncursesw5-dev libstorm-dev libvterm-dev libgtest-dev libgmock-dev"
if [ "$(dpkg-query -W -f='${Status}\n' $packages 2>/dev/null | grep -c 'install ok installed')" -ne "$(echo $packages | wc -w)" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
