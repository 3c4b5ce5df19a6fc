/*
 * Fills the whole widget with diagonal lines in the palette's Midlight colour, leaving the gaps
 * unpainted.
 */
#include "app/hatch_backdrop.h"

#include <QBrush>
#include <QPainter>

namespace kazelo {

void HatchBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(palette().color(QPalette::Midlight), Qt::BDiagPattern));
}

}  // namespace kazelo
