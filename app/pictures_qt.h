#pragma once
// Kazelo's compiled-in pictures as Qt pixmaps.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <cstdint>

namespace kazelo {

struct Picture;

// With `cornerTransparent`, every pixel of the lower-left pixel's colour becomes transparent,
// so a button picture shows on the button face.
QPixmap PixmapFromPicture(const Picture& picture, bool cornerTransparent = true);

// The pictogram picture of `code`; a blank transparent square of `size` when there is none.
QPixmap PictogramPixmap(std::uint16_t code, int size);
// The 14 x 14 picture of a wide tag button; null when the button has none.
QPixmap TagButtonPixmap(const QString& buttonName);
// The window icon with its 32 x 32 and 16 x 16 images.
QIcon KazeloIcon();

}  // namespace kazelo
