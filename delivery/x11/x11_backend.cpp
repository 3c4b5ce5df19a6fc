#include "delivery/x11/x11_backend.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <utility>

#include "delivery/qt/qt_backend.h"
#include "delivery/x11/x11_input.h"
#include "delivery/x11/x11_window_source.h"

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

// A DestroyNotify of Kazelo's own window on Qt's connection (Qt selects structure events on its
// windows): another client destroyed it.
class OwnWindowDestroyed : public QAbstractNativeEventFilter {
  public:
    OwnWindowDestroyed(std::function<WindowId()> own, std::function<void()> destroyed)
        : own_(std::move(own)), destroyed_(std::move(destroyed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~OwnWindowDestroyed() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* notify = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (notify->window == own_()) destroyed_();
        return false;
    }

  private:
    std::function<WindowId()> own_;
    std::function<void()> destroyed_;
};

// The Qt backend with the X11 input and window sources, and the watch on Kazelo's own window.
class X11Backend : public DeliveryBackend {
  public:
    X11Backend()
        : qt_(MakeQtBackend(x11::NewInputTarget(SyncQt), [] { return x11::NewWindowSource(); })) {}

    // Each window source opens a connection of its own: the Watcher's thread never shares one.
    std::unique_ptr<WindowSource> NewWindowSource() override { return qt_->NewWindowSource(); }
    InputTarget& Input() override { return qt_->Input(); }
    ClipboardWriter& Clipboard() override { return qt_->Clipboard(); }
    Scheduler& Timers() override { return qt_->Timers(); }
    void WatchOwnWindow(std::function<WindowId()> own, std::function<void()> destroyed) override {
        watch_.reset();
        if (own && destroyed) {
            watch_ = std::make_unique<OwnWindowDestroyed>(std::move(own), std::move(destroyed));
        }
    }

  private:
    std::unique_ptr<DeliveryBackend> qt_;
    std::unique_ptr<OwnWindowDestroyed> watch_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace kazelo
