#pragma once
// One helper object for every control of the application (an event filter, a style).
#include <QCoreApplication>
#include <QObject>
#include <QString>

namespace kazelo {

// The one `T` that every control shares: a child of the application object, which keeps it
// (and deletes it at its end), found there by `name`; `make` makes it the first time.
template <class T, class Make>
T* Shared(const QString& name, Make&& make) {
    QObject* app = QCoreApplication::instance();
    if (QObject* found = app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return static_cast<T*>(found);
    T* made = make();
    made->setObjectName(name);
    made->setParent(app);
    return made;
}

}  // namespace kazelo
