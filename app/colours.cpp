/*
 * Changes a widget's colours through a modified copy of its palette, so the remaining roles keep
 * their values; text colour fills three roles because different widget kinds read different ones.
 */
#include "app/colours.h"

#include <QPalette>
#include <QWidget>

namespace kazelo {

void SetTextColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void SetBackColor(QWidget* widget, QColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace kazelo
