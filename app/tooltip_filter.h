#pragma once
// Tooltips shown as the plain text they are.
#include <QString>

class QWidget;

namespace kazelo {

// Sets `hint` as the widget's tooltip, shown as plain text: the tag hints are HTML, which a
// tooltip would otherwise render (a list, a link, a broken image) instead of showing.
void SetHint(QWidget* widget, const QString& hint);

}  // namespace kazelo
