#include "app/widget_map.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/page_control.h"

namespace kazelo {
namespace {

// The controls whose text the map carries: the status line, and the mode button, whose
// caption ("自動", "固定") tells a driver that a click on it has been taken.
QString TextOf(QObject* w) {
    if (w->objectName() == QLatin1String("StatusBar1Panel")) {
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    } else if (w->objectName() == QLatin1String("ApChengeBtn")) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    }
    return {};
}
bool CarriesText(QObject* w) {
    return (w->objectName() == QLatin1String("StatusBar1Panel") && qobject_cast<QLabel*>(w)) ||
           (w->objectName() == QLatin1String("ApChengeBtn") && qobject_cast<QAbstractButton*>(w));
}

QString MapText(QWidget* window) {
    QString text;
    QTextStream out(&text);
    auto line = [&](const QString& name, QRect r) {
        out << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        // Texts too, for tests that cannot read the screen (UTF-8 in hex).
        if (CarriesText(w))
            out << "#text " << w->objectName() << ' ' << TextOf(w).toUtf8().toHex() << '\n';
        // The status line's hint: how the target's paste keys were chosen.
        if (w->objectName() == QLatin1String("StatusBar1Panel"))
            out << "#hint " << w->objectName() << ' ' << w->toolTip().toUtf8().toHex() << '\n';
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
            for (Text& t : texts_) t.lookedAt = TextOf(t.widget);
            if (!WriteMap(window_, path_, last_)) timer_.stop();
        });
        for (PageControl* pages : window->findChildren<PageControl*>())
            connect(pages, &PageControl::currentChanged, this, [this] { timer_.start(); });
        window->installEventFilter(this);
        // A new text repaints its control (which other changes repaint too).
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!CarriesText(w)) continue;
            texts_.push_back({w, QString()});
            w->installEventFilter(this);
        }
        timer_.start();
    }

    const QTimer* Looks() const { return &timer_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != window_) {
            // A new hint comes without a repaint.
            if (event->type() == QEvent::ToolTipChange && !timer_.isActive()) timer_.start();
            for (const Text& t : texts_) {
                if (t.widget == object && event->type() == QEvent::Paint && !timer_.isActive() &&
                    TextOf(t.widget) != t.lookedAt) {
                    timer_.start();
                }
            }
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            timer_.start();
        }
        return false;
    }

  private:
    struct Text {
        QWidget* widget;
        QString lookedAt;  // its text at the last look
    };
    QWidget* window_;
    std::vector<Text> texts_;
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
