#!/usr/bin/env bash
# Installs what the build, the tests and the program need from Debian's archive.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-svg-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
      fonts-nanum qt6-translations-l10n openssl ca-certificates curl xvfb xauth python3
      nginx dpkg-dev lintian desktop-file-utils
      libzxing-dev qrencode dbus-daemon systemd nlohmann-json3-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # nginx is only run by the tests, with their own configuration and port: its system
  # service is neither started by the install nor enabled afterwards.
  policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    policy=/usr/sbin/policy-rc.d
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" > /dev/null
    $SUDO chmod 755 "$policy"
  fi
  status=0
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || status=$?
  [ -n "$policy" ] && $SUDO rm -f "$policy"
  [ "$status" -eq 0 ] || exit "$status"
  if printf '%s\n' "${missing[@]}" | grep -qx nginx; then
    $SUDO update-rc.d nginx disable > /dev/null 2>&1 || true
  fi
fi
