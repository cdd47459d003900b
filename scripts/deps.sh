#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all there already.
#
#   scripts/deps.sh [--windows <source folder>]
#
# With --windows it also installs what building the Windows program and
# running it under Wine need, and fetches the Debian sources of libpng,
# libjpeg-turbo and FreeType into the source folder (through a deb-src entry
# it adds), unless they are there already.
set -euo pipefail

windows_sources=""
if [ "${1:-}" = "--windows" ]; then
    windows_sources="${2:?usage: $0 [--windows <source folder>]}"
fi

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libpng-dev libjpeg-dev zlib1g-dev libcurl4-gnutls-dev libasound2-dev libjack-jackd2-dev jackd2
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core fonts-dejavu-extra fonts-droid-fallback
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev libxdamage-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libsndfile1-dev
    xvfb xauth xdotool xclip x11-utils imagemagick
    sox libsox-fmt-all acl dosfstools fusefat
    clang libclang-rt-14-dev llvm-14 lld clang-format
)
[ -n "$windows_sources" ] && packages+=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    wine wine64 dpkg-dev googletest nsis icoutils socat
)
windows_source_packages=(libpng1.6 libjpeg-turbo freetype)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# A source package counts as there when its unpacked folder is.
missing_sources=()
for p in "${windows_source_packages[@]}"; do
    [ -z "$windows_sources" ] || compgen -G "$windows_sources/$p-*/" >/dev/null ||
        missing_sources+=("$p")
done

[ ${#missing[@]} -eq 0 ] && [ ${#missing_sources[@]} -eq 0 ] && exit 0

# sudo drops the environment, so the non-interactive setting goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -ne 0 ] && as_root=(sudo "${as_root[@]}")

# A fresh machine's unattended upgrades hold the package manager's lock for
# minutes. apt waits for the dpkg lock itself when given a timeout, not for
# the package lists' lock, so a run refused for a lock is tried again until
# the wait is over.
lock_wait_seconds="${TAVRIN_APT_LOCK_WAIT:-1200}"
lock_retry_seconds=10
apt_output=$(mktemp)
trap 'rm -f "$apt_output"' EXIT

apt_get()
{
    local waited=0 status
    while true; do
        status=0
        "${as_root[@]}" apt-get -o DPkg::Lock::Timeout="$lock_retry_seconds" "$@" 2>&1 | tee "$apt_output" || status=$?
        [ "$status" -eq 0 ] && return 0
        if ! grep -qiE "could not get lock|unable to acquire|unable to lock" "$apt_output" || [ "$waited" -ge "$lock_wait_seconds" ]; then
            return "$status"
        fi
        echo "The package manager is locked by another run (on a fresh machine most likely its unattended upgrades); waiting for it (${waited}s of at most ${lock_wait_seconds}s)..."
        sleep "$lock_retry_seconds"
        waited=$((waited + lock_retry_seconds))
    done
}

# apt-get source needs the archive's source index, which a machine set up
# for binaries only lacks: one deb-src entry beside its own sources.
add_source_index()
{
    local list=/etc/apt/sources.list.d/tavrin-deb-src.sources
    [ -e "$list" ] && return 0
    echo "Adding the Debian source index ($list) for apt-get source"
    "${as_root[@]}" tee "$list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
}

[ ${#missing_sources[@]} -eq 0 ] || add_source_index
apt_get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_sources[@]} -gt 0 ]; then
    echo "Fetching the sources of ${missing_sources[*]} into $windows_sources"
    mkdir -p "$windows_sources"
    # Unpacked as the user who builds, not as root: nothing is installed.
    (cd "$windows_sources" && apt-get source -qq "${missing_sources[@]}")
fi
