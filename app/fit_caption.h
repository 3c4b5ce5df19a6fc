#pragma once
// Captions that fit their controls: the designed window's fonts are narrower than the ones
// that stand in for them here, so a caption is narrowed just as much as its room needs.
#include <QFont>
#include <QSize>
#include <QString>

class QToolButton;

namespace kazelo {

// A font like `font` in which `text` fits `room`: as wide as the room at most, and its ink
// inside the room's height when centred vertically. Narrowed just enough: first the spaces, then
// every character by up to a pixel, last the size. Unchanged when the text fits.
QFont FitFont(QFont font, const QString& text, QSize room);

// Gives a tool button (placed, captioned, with its picture) a font in which its caption fits
// the room the button draws it in: inside its frame, beside its picture.
void FitCaption(QToolButton* button);

}  // namespace kazelo
