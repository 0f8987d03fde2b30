#!/usr/bin/env bash
# Builds the Debian package merxa_VERSION_ARCH.deb from the build in build/
# (or $BUILD_DIR): the program, merxa-demo, skins, manual, menu entry, icons,
# software-centre description and man page. Prints the package's path last.
#   apt-get install ./build/package/merxa_2.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
else
  cmake "$BUILD_DIR" >/dev/null # finds rsvg-convert when deps.sh just installed it
fi
if ! grep -q '^RSVG_CONVERT:FILEPATH=/' "$BUILD_DIR/CMakeCache.txt"; then
  echo "package.sh: rsvg-convert is missing (Debian package librsvg2-bin)" >&2
  exit 1
fi
cmake --build "$BUILD_DIR" --target merxa merxa-demo merxa_desktop_files
rm -f "$BUILD_DIR"/package/merxa_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/package/merxa_*.deb)
echo "$deb"
