#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent: the package
# lists are refreshed only when something is missing.
set -euo pipefail

QF_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev
  libpng-dev libjpeg-dev libfreetype-dev libcairo2-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-freefont-ttf
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev
  libcpp-httplib-dev libsqlite3-dev
  libpugixml-dev libasio-dev
  libgtest-dev libgmock-dev libbenchmark-dev libhwy-dev
  xvfb xauth openbox python3
  clang-19 libclang-rt-19-dev llvm-19 curl
  libre2-dev
)

missing=()
for p in "${QF_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
