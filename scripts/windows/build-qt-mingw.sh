#!/usr/bin/env bash
# Builds a minimal static Qt 6 (Core, Gui, Widgets, the "windows" platform plugin and the
# Windows styles) for x86_64-w64-mingw32 from Debian's qt6-base source package, with Debian's
# own Qt 6 as the host tools (moc, rcc, uic). scripts/build-windows.sh calls it when no
# prebuilt archive is at hand. Result: $PREFIX (default /tmp/qt6-mingw); sources and the build
# tree in $WORK.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX=${PREFIX:-${TMPDIR:-/tmp}/qt6-mingw}
WORK=${WORK:-${TMPDIR:-/tmp}/qt6-mingw-work}
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

$SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
  g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev >/dev/null

# deb-src lines for the configured mirror, in a private apt state (the system's lists untouched).
mkdir -p "$WORK/apt/sources.d" "$WORK/apt/lists/partial" "$WORK/src"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    >"$WORK/apt/sources.d/debian-src.sources"
else
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$WORK/apt/sources.d/debian-src.list"
fi
APTO=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$WORK/apt/sources.d" -o Dir::State::Lists="$WORK/apt/lists")
apt-get "${APTO[@]}" update -qq
src=$(ls -d "$WORK"/src/qt6-base-*/ 2>/dev/null | head -1 || true)
if [ -z "$src" ]; then
  (cd "$WORK/src" && apt-get "${APTO[@]}" source -qq qt6-base)
  src=$(ls -d "$WORK"/src/qt6-base-*/ | head -1)
fi

# Qt 6.4.2 with Direct2D off still calls the DirectWrite font database, which is then not built:
# keep that call to builds with Direct2D (otherwise kazelo.exe fails to link).
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"

cmake -G Ninja -S "$src" -B "$WORK/qtbuild" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
  -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF
cmake --build "$WORK/qtbuild" --parallel "$(nproc)"
cmake --install "$WORK/qtbuild"
