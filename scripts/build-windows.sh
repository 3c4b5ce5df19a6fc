#!/usr/bin/env bash
# Cross-builds Kazelo for 64-bit Windows with MinGW-w64 against a minimal static Qt 6:
#   build-windows/kazelo.exe                  the program (one file, no DLLs)
#   build-windows/kazelo-<version>-windows.zip kazelo.exe, taghelp.htm, README.txt and the
#                                             licences of Kazelo, Qt, MinGW-w64's runtime and
#                                             Unicode's data
#   build-windows/tests/*/kazelo_*_tests.exe  the unit tests of texts/, buttons and settings/ (under
#                                             Wine by the ctest tests of tests/e2e/windows)
# The static Qt comes from the archive qt6-mingw-6.4.2-static.tar.xz (checksum verified) in
# ../shared/windows beside the clone or in /work/shared/windows; without the archive it is
# built from Debian's qt6-base source package (30 to 90 minutes on two cores). Either way it
# is kept unpacked in ${XDG_CACHE_HOME:-~/.cache}/kazelo/, outside the clone, for later builds.
#   build-windows/kazelo-<version>-source.tar.gz  the source kazelo.exe was built from, to be
#                                             published with the zip (GPL and LGPL, README.md)
# Environment: KAZELO_WINDOWS_BUILD (build folder), KAZELO_WINDOWS_BUILD_TYPE (Release),
# KAZELO_WINDOWS_QT (the prefix of a static Qt of your own, built by
# scripts/windows/build-qt-mingw.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KAZELO_WINDOWS_BUILD:-$root/build-windows}
build_type=${KAZELO_WINDOWS_BUILD_TYPE:-Release}
qt_archive_name=qt6-mingw-6.4.2-static.tar.xz
qt_sha256=540409e65163d7b9246f93d887d44cc38f3f12f22dca1402dbe69c5d0129fa2a
cache=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/kazelo
say() { echo "build-windows: $*"; }

# The cross compiler, Debian's Qt 6 as host tools (moc, uic, rcc), GoogleTest's sources for
# the unit tests, zip for the download.
"$root/scripts/install-deps.sh" windows

# --- the static Qt ---------------------------------------------------------------------------
find_archive() {
    local dir
    for dir in "$root/../shared/windows" /work/shared/windows; do
        if [ -f "$dir/$qt_archive_name" ]; then
            echo "$dir/$qt_archive_name"
            return 0
        fi
    done
    return 1
}

# The unpacked Qt is named after the archive's checksum, so that a new archive never meets an
# old unpack; a built Qt is named "built". The stamp file is written last: a folder without
# it is an interrupted unpack or build and is made again. KAZELO_WINDOWS_QT names a Qt of your
# own instead (to link kazelo.exe with a changed Qt).
qt_prefix=${KAZELO_WINDOWS_QT:-}
for candidate in "$cache/qt-$qt_sha256" "$cache/qt-built"; do
    if [ -z "$qt_prefix" ] && [ -f "$candidate/complete" ]; then
        qt_prefix=$candidate/qt6-mingw
    fi
done
if [ -z "$qt_prefix" ]; then
    mkdir -p "$cache"
    if archive=$(find_archive); then
        say "checking $archive"
        echo "$qt_sha256  $archive" | sha256sum --check --quiet - ||
            { say "checksum mismatch: $archive is not the expected Qt" >&2; exit 1; }
        target=$cache/qt-$qt_sha256
        rm -rf "$target" "$target.part"
        mkdir -p "$target.part"
        tar -C "$target.part" -xJf "$archive"
        date -u +%FT%TZ >"$target.part/complete"
        mv "$target.part" "$target"
    else
        say "no $qt_archive_name found: building Qt from Debian's source (30-90 min)"
        target=$cache/qt-built
        rm -rf "$target"
        start=$(date +%s)
        PREFIX="$target/qt6-mingw" WORK="$cache/qt-work" \
            "$root/scripts/windows/build-qt-mingw.sh"
        rm -rf "$cache/qt-work"
        echo "built in $(($(date +%s) - start)) s" >"$target/complete"
        say "Qt built in $(($(date +%s) - start)) s"
    fi
    qt_prefix=$target/qt6-mingw
fi
say "Qt: $qt_prefix"

# --- Kazelo ----------------------------------------------------------------------------------
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DKAZELO_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$build" --parallel "$(nproc)"
say "built in $(($(date +%s) - start)) s"

# --- the download ----------------------------------------------------------------------------
version=$(sed -n 's/^project(Kazelo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
stage="$build/zip/kazelo-$version"
rm -rf "$build/zip"
mkdir -p "$stage"
cp "$build/kazelo.exe" "$stage/"
cp "$root/data/taghelp.htm" "$stage/"
# Windows' own editors want CR LF.
sed 's/$/\r/' "$root/data/windows/README.txt" >"$stage/README.txt"
# The licences of what kazelo.exe holds: Kazelo's (GPL-3.0-or-later); Qt's (LGPL-3.0, which
# adds to the GPL's text above) with Debian's copyright file of qt6-base, which names the code
# Qt carries and its licences; MinGW-w64's runtime and winpthreads; Unicode's for the emoji data.
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
sed 's/$/\r/' /usr/share/common-licenses/LGPL-3 >"$stage/qt-LGPL-3.txt"
sed 's/$/\r/' /usr/share/doc/qt6-base-dev/copyright >"$stage/qt-copyright.txt"
sed 's/$/\r/' /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$stage/mingw-w64-copyright.txt"
sed 's/$/\r/' "$root/docs/unicode-license.txt" >"$stage/unicode-license.txt"
zip_file="$build/kazelo-$version-windows.zip"
rm -f "$zip_file"
(cd "$build/zip" && zip -q -X -r "$zip_file" "kazelo-$version")
# The source of this kazelo.exe, uncommitted changes included, for whoever receives the zip:
# the files git knows of (or, outside a clone, the tree without its build folders).
source_files() {
    if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$root" ls-files -co --exclude-standard -z
    else
        (cd "$root" && find . -path './build*' -prune -o -type f -printf '%P\0')
    fi
}
source_file="$build/kazelo-$version-source.tar.gz"
source_files | tar -C "$root" --null -T - --transform "s,^,kazelo-$version/," -czf "$source_file"
say "$build/kazelo.exe: $(stat -c %s "$build/kazelo.exe") bytes"
say "$zip_file: $(stat -c %s "$zip_file") bytes"
say "$source_file: $(stat -c %s "$source_file") bytes"
