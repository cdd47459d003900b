#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all there already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libpng-dev libjpeg-dev zlib1g-dev libcurl4-gnutls-dev libasound2-dev libjack-jackd2-dev jackd2
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core fonts-dejavu-extra fonts-droid-fallback
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev libxdamage-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libsndfile1-dev
    xvfb xauth xdotool xclip x11-utils imagemagick
    sox libsox-fmt-all
    clang libclang-rt-14-dev llvm-14 clang-format
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# sudo drops the environment, so the non-interactive setting goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -ne 0 ] && as_root=(sudo "${as_root[@]}")
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
