/*
 * Makes hint text with HTML markup appear literally, by answering a widget's tooltip event before
 * the widget itself can.
 */
#include "app/tooltip_filter.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include "app/shared_object.h"

namespace kazelo {
namespace {

// Shows a widget's tooltip as plain text; the widget keeps its tooltip text unchanged.
class PlainToolTip : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // An empty tooltip is left to the widget's default handling, which ignores the event so
        // that a parent may answer it.
        if (widget->toolTip().isEmpty()) return false;
        // Escaping turns "<BR>" into "&lt;BR&gt;", which the rich-text tooltip draws as typed;
        // WhiteSpacePre keeps runs of spaces.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(widget->toolTip(), Qt::WhiteSpacePre), widget,
                           QRect(), widget->toolTipDuration());
        // Consumes the event; otherwise QWidget would show the unescaped text.
        return true;
    }
};

}  // namespace

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->installEventFilter(Shared<PlainToolTip>(QStringLiteral("KazeloPlainToolTip"),
                                                    [] { return new PlainToolTip; }));
}

}  // namespace kazelo
