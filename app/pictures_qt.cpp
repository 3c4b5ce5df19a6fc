/*
 * Turns pictures stored as palette indices into Qt pixmaps. The lookups by code, button name and
 * icon size end in PixmapFromPicture with its default, the transparent corner colour. Where no
 * picture is found, a pictogram becomes a blank square and a tag button a null pixmap.
 */
#include "app/pictures_qt.h"

#include <QImage>

#include "data/pictures.h"

namespace kazelo {

QPixmap PixmapFromPicture(const Picture& picture, bool cornerTransparent) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    // If the lower-left pixel has index 7, every 7 in the picture turns transparent, inside the
    // drawing too; -1 stands for no such index.
    const int transparent = cornerTransparent ? picture.At(0, picture.height - 1) : -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int index = picture.At(x, y);
            image.setPixel(x, y, index == transparent ? 0u : 0xFF000000u | PaletteRgb(index));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap PictogramPixmap(std::uint16_t code, int size) {
    if (const Picture* picture = PictogramPicture(code)) return PixmapFromPicture(*picture);
    QPixmap blank(size, size);
    // A new QPixmap's content is undefined until it is filled.
    blank.fill(Qt::transparent);
    return blank;
}

QPixmap TagButtonPixmap(const QString& buttonName) {
    const QByteArray name = buttonName.toUtf8();
    // The view points into `name`, which has to outlive the lookup.
    const Picture* picture = TagButtonPicture(std::string_view(name.constData(), name.size()));
    return picture ? PixmapFromPicture(*picture) : QPixmap();
}

// The icon's lower-left colour is transparent too, as in the desktop icon set made from it.
QIcon KazeloIcon() {
    QIcon icon;
    icon.addPixmap(PixmapFromPicture(IconPicture(32)));
    icon.addPixmap(PixmapFromPicture(IconPicture(16)));
    return icon;
}

}  // namespace kazelo
