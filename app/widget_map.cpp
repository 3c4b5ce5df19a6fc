#include "app/widget_map.h"

#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/controls.h"

namespace kazelo {
namespace {

QString MapText(QWidget* window) {
    QString text;
    QTextStream out(&text);
    auto line = [&](const QString& name, QRect r) {
        out << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        // The status line's text too, for tests that cannot read the screen (UTF-8 in hex).
        if (auto* label = qobject_cast<QLabel*>(w); label && w->objectName() == "StatusBar1Panel") {
            out << "#text " << w->objectName() << ' ' << label->text().toUtf8().toHex() << '\n';
        }
        line(w->objectName(), QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        if (auto* pages = qobject_cast<PageControl*>(w)) {
            for (int i = 0; i < pages->count(); ++i) {
                const QRect r = pages->SelectorRect(i);
                line(pages->objectName() + QLatin1Char('.') + QString::number(i),
                     QRect(pages->mapTo(window, r.topLeft()), r.size()));
            }
        }
    }
    return text;
}

// Rewritten whenever it changes, as pages are laid out when first shown.
void WriteMap(QWidget* window, const QString& path, QString& last) {
    const QString text = MapText(window);
    if (text == last) return;
    last = text;
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text.toUtf8());
    file.close();
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
}

}  // namespace

void WriteWidgetMapWhenShown(QWidget* window) {
    const QString path = qEnvironmentVariable("KAZELO_WIDGET_MAP");
    if (path.isEmpty()) return;
    auto* timer = new QTimer(window);
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, window,
                     [window, path, last] { WriteMap(window, path, *last); });
    timer->start(100);
}

}  // namespace kazelo
