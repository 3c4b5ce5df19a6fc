#include "delivery/wayland/wayland_backend.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include "delivery/qt/own_window.h"
#include "delivery/qt/qt_backend.h"
#include "delivery/wayland/session.h"

namespace kazelo {

namespace {

class WaylandBackend : public DeliveryBackend {
  public:
    WaylandBackend(std::unique_ptr<OwnWindowId> own, std::unique_ptr<wayland::Session> session)
        : own_(std::move(own)),
          session_(std::move(session)),
          timers_(NewQtTimers()),
          notifier_(session_->Fd(), QSocketNotifier::Read) {
        // The compositor's events are taken in as they come, from the event loop: the clipboard's
        // readers wait for Kazelo's answer, and an unread connection would fill up.
        // A compositor that has gone leaves the descriptor readable for good: stop listening.
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
            if (!session_->Pump()) notifier_.setEnabled(false);
        });
    }

    std::unique_ptr<WindowSource> NewWindowSource() override { return session_->NewWindowSource(); }
    InputTarget& Input() override { return session_->Input(); }
    ClipboardWriter& Clipboard() override { return session_->Clipboard(); }
    Scheduler& Timers() override { return *timers_; }

  private:
    std::unique_ptr<OwnWindowId> own_;
    std::unique_ptr<wayland::Session> session_;
    std::unique_ptr<Scheduler> timers_;
    QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeWaylandBackend() {
    if (QGuiApplication::desktopFileName().isEmpty()) {
        QGuiApplication::setDesktopFileName(QStringLiteral("kazelo"));
    }
    QString appId = QGuiApplication::desktopFileName();
    if (appId.endsWith(QLatin1String(".desktop"))) appId.chop(8);

    auto own = std::make_unique<OwnWindowId>();
    OwnWindowId* ownId = own.get();
    auto session = wayland::Session::Open(
        nullptr, wayland::OwnWindows{appId.toStdString(), [ownId] { return ownId->Load(); }});
    if (!session) return nullptr;
    return std::make_unique<WaylandBackend>(std::move(own), std::move(session));
}

}  // namespace kazelo
