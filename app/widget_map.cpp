#include "app/widget_map.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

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

// Writes the map when it differs from the one written last; returns whether it did.
bool WriteMap(QWidget* window, const QString& path, QString& last) {
    const QString text = MapText(window);
    if (text == last) return false;
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(text.toUtf8());
    file.close();
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
    last = text;
    return true;
}

// Looks at the map every 100 ms until one look finds it unchanged, then sleeps until the
// window is resized or a page changes (pages are laid out, some built, when first shown).
class MapWriter : public QObject {
  public:
    MapWriter(QWidget* window, QString path) : QObject(window), window_(window), path_(path) {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (status_ != nullptr) lookedAtStatus_ = status_->text();
            if (!WriteMap(window_, path_, last_)) timer_.stop();
        });
        for (PageControl* pages : window->findChildren<PageControl*>())
            connect(pages, &PageControl::currentChanged, this, [this] { timer_.start(); });
        window->installEventFilter(this);
        // A new status text repaints the status line (which other changes repaint too).
        status_ = window->findChild<QLabel*>(QStringLiteral("StatusBar1Panel"));
        if (status_ != nullptr) status_->installEventFilter(this);
        timer_.start();
    }

    const QTimer* Looks() const { return &timer_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == status_) {
            if (event->type() == QEvent::Paint && !timer_.isActive() &&
                status_->text() != lookedAtStatus_) {
                timer_.start();
            }
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            timer_.start();
        }
        return false;
    }

  private:
    QWidget* window_;
    QLabel* status_ = nullptr;
    QString lookedAtStatus_;  // the status text at the last look
    QString path_;
    QString last_;
    QTimer timer_;
};

}  // namespace

const QTimer* WriteWidgetMapWhenShown(QWidget* window) {
    const QString path = qEnvironmentVariable("KAZELO_WIDGET_MAP");
    if (path.isEmpty()) return nullptr;
    return (new MapWriter(window, path))->Looks();
}

}  // namespace kazelo
