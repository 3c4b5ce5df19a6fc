#pragma once
// Keeps the id of Kazelo's main window (what winId gives it) for the Watcher's thread, where the
// window must not be asked. Wayland backends report Kazelo's own toplevels under this id.
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <atomic>

#include "delivery/platform.h"

namespace kazelo {

class OwnWindowId : public QObject {
  public:
    // Call on the GUI thread once the QGuiApplication exists.
    OwnWindowId();
    WindowId Load() const { return id_.load(); }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    QPointer<QWindow> main_;  // the first top-level window shown: the palette
    std::atomic<WindowId> id_{0};
};

}  // namespace kazelo
