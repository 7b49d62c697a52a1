#!/usr/bin/env bash
# Installs what the build, the tests and the program need from Debian's archive.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
      fonts-nanum openssl curl xvfb xauth)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
