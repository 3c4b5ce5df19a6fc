#pragma once
// A widget's own colours, set through its palette.
#include <QColor>

class QWidget;

namespace kazelo {

// Foreground colour of a widget's text (labels, buttons, check boxes).
void SetTextColor(QWidget* widget, QColor color);
// Background colour; the widget then fills its background with it.
void SetBackColor(QWidget* widget, QColor color);

}  // namespace kazelo
