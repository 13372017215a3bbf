#!/usr/bin/env bash
# Installs whatever of the project's Debian packages is missing; touches nothing when all are there.
set -euo pipefail

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libssl-dev zlib1g-dev
          nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libzip-dev libpng-dev libdeflate-dev
          ninja-build libdw-dev openssl clang-14 libclang-rt-14-dev libfuzzer-14-dev
          libimgui-dev libstb-dev)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
