#include "delivery/qt/own_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace kazelo {

OwnWindowId::OwnWindowId() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool OwnWindowId::eventFilter(QObject* object, QEvent* event) {
    // A native window is shown once created; dialogs (the error box) are not the main window.
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWindow*>(object);
        if (window != nullptr && window->type() == Qt::Window) {
            id_.store(static_cast<WindowId>(window->winId()));
        }
    }
    return false;
}

}  // namespace kazelo
