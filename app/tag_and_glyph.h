#pragma once
// What a palette button carries besides its caption: its Tag and its own picture.
#include <QPixmap>

class QObject;
class QToolButton;
class QWidget;

namespace kazelo {

// The integer every clickable button of the palettes carries ("Tag").
void SetTag(QWidget* widget, int tag);
int TagOf(const QObject* widget);

// A button's own picture ("Glyph"): kept as the button's pixmap and shown as its icon at the
// pixmap's own size. A null pixmap removes the picture.
void SetGlyph(QToolButton* button, const QPixmap& glyph);
QPixmap GlyphOf(const QToolButton* button);

}  // namespace kazelo
