#include "delivery/qt/own_window.h"

#include <QCoreApplication>
#include <QEvent>

namespace kazelo {

OwnWindowId::OwnWindowId() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool OwnWindowId::eventFilter(QObject* object, QEvent* event) {
    // A native window is shown once created; dialogs (the error box) are not the main window,
    // and neither are top-level windows shown after it (the search window): the main window's
    // id stays the one Kazelo's windows are reported under, as the Watcher knows it. Shown
    // again, the main window may carry a new id.
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWindow*>(object);
        if (window != nullptr && window->type() == Qt::Window && (!main_ || window == main_)) {
            main_ = window;
            id_.store(static_cast<WindowId>(window->winId()));
        }
    }
    return false;
}

}  // namespace kazelo
