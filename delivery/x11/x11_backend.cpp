#include "delivery/x11/x11_backend.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

#include "delivery/x11/x11_input.h"
#include "delivery/x11/x11_window_source.h"
#include "delivery/qt/qt_backend.h"

namespace kazelo {

namespace {

// A round trip on Qt's own connection: whatever Qt has sent (its request to activate our
// window when it was clicked) has then been handled by the server, so the window manager
// receives it before our activation of the target.
void SyncQt() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

// Each window source opens a connection of its own: the Watcher's thread never shares one.
std::unique_ptr<DeliveryBackend> MakeX11Backend() {
    return MakeQtBackend(x11::NewInputTarget(SyncQt), [] { return x11::NewWindowSource(); });
}

}  // namespace kazelo
