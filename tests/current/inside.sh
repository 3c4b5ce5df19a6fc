#!/usr/bin/env bash
# Runs inside a test bed (root.sh run <suite> /src/tests/current/inside.sh ...), as root, with
# the source tree at /src and the build kept at /build between runs.
#
#   inside.sh build [CMake options]     Kazelo built with this release's compiler and Qt,
#                                       warnings as errors; its unit and gui tests run
#   inside.sh e2e <sway|kwin|gnome>     the native end-to-end test on that desktop (EDITOR_KIND
#                                       chooses the editor, as for the Debian 12 tests)
#   inside.sh package                   the Debian package of this release, in /build/deb
set -euo pipefail
build=/build
case ${1:-} in
    build)
        shift
        echo "inside.sh: $(. /etc/os-release && echo "$PRETTY_NAME"), $(g++ --version | head -n1)," \
            "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?')"
        cmake -S /src -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAZELO_WERROR=ON \
            -DKAZELO_TEST_BEDS=OFF "$@" \
            >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
        cmake --build "$build" --parallel "$(nproc)"
        ctest --test-dir "$build" --output-on-failure --timeout 120 -j "$(nproc)" -L '^(unit|gui)$'
        ;;
    e2e)
        compositor=${2:?compositor}
        [[ -x $build/app/kazelo ]] || { echo "inside.sh: no build; run 'inside.sh build' first" >&2; exit 1; }
        echo "inside.sh: $(. /etc/os-release && echo "$PRETTY_NAME"), $compositor," \
            "editor ${EDITOR_KIND:-featherpad}"
        exec /src/tests/e2e/wayland/native_e2e.sh "$build/app/kazelo" \
            "$build/tests/e2e/wayland/kazelo_wl_pointer" "$compositor"
        ;;
    package)
        rm -rf "$build/deb"
        cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/deb" >"$build/cpack.log" 2>&1 ||
            { cat "$build/cpack.log"; exit 1; }
        ls "$build"/deb/*.deb
        ;;
    *)
        echo "usage: inside.sh build [CMake options] | e2e <sway|kwin|gnome> | package" >&2
        exit 2
        ;;
esac
