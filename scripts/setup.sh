#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zelko need.
# Quick when everything is present: apt is only called for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-webengine-dev
  libqt6webenginecore6-bin qt6-image-formats-plugins libgl-dev
  libx11-dev libxtst-dev libxkbcommon-dev libxkbcommon-x11-dev
  libxcb1-dev libxcb-xtest0-dev libxcb-xkb-dev
  libjpeg-dev libcurl4-openssl-dev ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  xvfb xauth openbox xdotool x11-xkb-utils x11-utils xclip trayer
  fonts-dejavu-core imagemagick desktop-file-utils dbus-daemon
  at-spi2-core gir1.2-atspi-2.0 python3-gi
)
packages+=("$@")  # what a calling script needs besides, such as the mail programs to verify

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
