#include "app/platform_choice.h"

#include <cstdlib>
#include <string>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

// The backends of the build: KAZELO_HAVE_<PLATFORM> comes with each one's library.
#include "delivery/null/null_backend.h"
#ifdef _WIN32
#include "delivery/win32/win32_backend.h"
#endif
#ifdef KAZELO_HAVE_X11
#include "delivery/x11/x11_backend.h"
#include "delivery/xwayland/xwayland_backend.h"
#endif
#ifdef KAZELO_HAVE_WAYLAND
#include "delivery/wayland/session.h"
#include "delivery/wayland/wayland_backend.h"
#endif
#ifdef KAZELO_HAVE_GNOME
#include "delivery/gnome/gnome_backend.h"
#endif

namespace kazelo {

#ifndef _WIN32
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// wlroots' and KWin's protocols, or GNOME Shell with Kazelo's extension serving it (one that
// refuses this Kazelo leaves it on XWayland, where the status line and a box say so).
bool NativeWaylandServed() {
#ifdef KAZELO_HAVE_WAYLAND
    if (wayland::ProbeProtocols(nullptr).Complete()) return true;
#endif
#ifdef KAZELO_HAVE_GNOME
    if (GnomeBridgeRunning()) return true;
#endif
    return false;
}

}  // namespace
#endif

bool HasDesktop() {
#ifdef _WIN32
    return true;
#else
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    // Without WAYLAND_DISPLAY, Wayland clients look for the compositor at wayland-0.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' &&
           access((std::string(runtime) + "/wayland-0").c_str(), F_OK) == 0;
#endif
}

void ChoosePlatform() {
#ifndef _WIN32
    if (Set("QT_QPA_PLATFORM") || !Set("WAYLAND_DISPLAY")) return;
    if (NativeWaylandServed()) {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
    } else if (Set("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
#endif
}

PlatformBackend BackendForPlatform(const QString& platform) {
#ifdef _WIN32
    if (platform == QLatin1String("windows")) return {MakeWin32Backend(), {}};
#endif
#ifdef KAZELO_HAVE_X11
    if (platform == QLatin1String("xcb")) {
        if (!Set("WAYLAND_DISPLAY")) return {MakeX11Backend(), {}};
#ifdef KAZELO_HAVE_GNOME
        // GNOME Shell whose extension does not serve Kazelo: the status line and the box say
        // why and what to do.
        gnome::Advice advice = GnomeAdvice();
        auto backend = MakeXWaylandBackend(advice.status);
        return {std::move(backend), std::move(advice.box)};
#else
        return {MakeXWaylandBackend({}), {}};
#endif
    }
#endif
    if (platform == QLatin1String("wayland")) {
#ifdef KAZELO_HAVE_WAYLAND
        if (auto backend = MakeWaylandBackend()) return {std::move(backend), {}};
#endif
#ifdef KAZELO_HAVE_GNOME
        if (auto backend = MakeGnomeBackend()) return {std::move(backend), {}};
#endif
        return {};
    }
    if (platform == QLatin1String("offscreen")) return {MakeNullBackend(), {}};
    return {};
}

}  // namespace kazelo
