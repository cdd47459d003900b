#!/usr/bin/env bash
# Packages the Windows program for Windows users, from the program
# scripts/build-windows.sh builds (it is built first, which costs nothing when
# it is up to date):
#
#   build/windows/Tavrin3-<version>-setup.exe     the installer (makensis,
#       platform/windows/installer/Tavrin3.nsi), run with /S for a silent install
#   build/windows/Tavrin3-<version>-portable.zip  Tavrin3.exe and a short read-me
#
# The name, maker and version come from app/ground/ProductName.h, the icon from
# the program's build (drawn from the skin's logo). TAVRIN_JOBS and
# TAVRIN_WINDOWS_TESTS go to scripts/build-windows.sh.
#
#   scripts/package-windows.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
installer="$root/platform/windows/installer"

"$root/scripts/build-windows.sh" Tavrin3
source "$root/scripts/env.sh"

name=$(program_identity productName)
maker=$(program_identity makerName)
version=$(program_identity productVersion)
program="$build/program/Tavrin3.exe"
icon="$build/platform/windows/Tavrin3.ico"
setup="$build/Tavrin3-$version-setup.exe"
portable="$build/Tavrin3-$version-portable.zip"

makensis -V2 -INPUTCHARSET UTF8 -DNAME="$name" -DMAKER="$maker" -DVERSION="$version" \
    -DPROGRAM="$program" -DICON="$icon" -DOUTPUT="$setup" "$installer/Tavrin3.nsi"

# The zip holds one folder, named for the program and its version, so that
# unzipping it leaves nothing loose. Windows' own line ends in the read-me.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
folder="$staging/Tavrin3-$version"
mkdir "$folder"
cp "$program" "$folder/Tavrin3.exe"
sed -e "s/@NAME@/$name/g" -e "s/@MAKER@/$maker/g" -e "s/@VERSION@/$version/g" -e 's/$/\r/' \
    "$installer/ReadMe.txt" >"$folder/ReadMe.txt"
rm -f "$portable"
(cd "$staging" && cmake -E tar cf "$portable" --format=zip "Tavrin3-$version")
echo "Made $setup and $portable"
