#!/usr/bin/env bash
# Installs what Hourloom needs to build, test and run on Debian 12, then
# configures and builds it in build/, with JOBS parallel jobs (default: one
# per core). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and the benchmark; the program's fonts (Nimbus Sans stands in for
# Helvetica; DejaVu draws Arabic, Hebrew and Greek; the Thai faces draw
# Thai, which no other installed face has) and xdg-open, with which it
# opens the documents it saves; the tests' PDF readers (pdftotext, pdfinfo,
# pdffonts, pdfimages), and Xvfb with the openbox window manager for
# looking at real windows and taking screenshots of them; clang's
# libFuzzer and sanitizers for the fuzz targets; setpriv and mount, with
# which scripts/test.sh runs the suite as an unprivileged user beside a
# small file system.
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
          libgl-dev libbenchmark-dev fonts-dejavu-core fonts-urw-base35 fonts-thai-tlwg xdg-utils poppler-utils
          xvfb xauth openbox clang libclang-rt-14-dev util-linux mount)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
