#include "app/widget_map.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "app/controls.h"

namespace kazelo {
namespace {

void WriteMap(QWidget* window, const QString& path) {
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    auto line = [&](const QString& name, QRect r) {
        out << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        line(w->objectName(), QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        if (auto* pages = qobject_cast<PageControl*>(w)) {
            for (int i = 0; i < pages->count(); ++i) {
                const QRect r = pages->SelectorRect(i);
                line(pages->objectName() + QLatin1Char('.') + QString::number(i),
                     QRect(pages->mapTo(window, r.topLeft()), r.size()));
            }
        }
    }
    file.close();
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
}

}  // namespace

void WriteWidgetMapWhenShown(QWidget* window) {
    const QString path = qEnvironmentVariable("KAZELO_WIDGET_MAP");
    if (path.isEmpty()) return;
    QTimer::singleShot(300, window, [window, path] { WriteMap(window, path); });
}

}  // namespace kazelo
