#!/usr/bin/env bash
# Installs everything the suite needs to build, run and test on Debian 12.
set -euo pipefail
pkgs=(build-essential cmake pkg-config ninja-build
      qt6-base-dev libqt6opengl6-dev libgl-dev
      libsdl2-dev
      libavcodec-dev libavformat-dev libswscale-dev libswresample-dev libavutil-dev libavfilter-dev ffmpeg
      libplist-dev libplist++-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth libgl1-mesa-dri fonts-dejavu-core fonts-dejavu-extra
      python3
      python3-pyatspi at-spi2-core dbus xdotool imagemagick)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
