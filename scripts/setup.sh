#!/usr/bin/env bash
# Installs every Debian package that building, running, generating the demo assets and testing
# KAVO need. Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache clang git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libsndfile1-dev libmpv-dev
  libcurl4-openssl-dev libssl-dev openssl curl
  nlohmann-json3-dev libutf8proc-dev libtweeny-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libspdlog-dev
  fonts-liberation fonts-dejavu-core ffmpeg espeak-ng sox librsvg2-bin python3
  xvfb xauth xdg-user-dirs xdg-utils
  desktop-file-utils appstream man-db file dpkg-dev
  libunwind8
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
