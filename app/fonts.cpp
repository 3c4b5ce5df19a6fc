#include "app/fonts.h"

#include <QStringList>

namespace kazelo {

QFont KazeloFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    // Windows names the fonts in Japanese or in English, by the system's language; elsewhere
    // the IPA fonts stand in for them.
    const bool proportional = family == kPGothic;
    const QString english =
        proportional ? QStringLiteral("MS PGothic") : QStringLiteral("MS Gothic");
    const QString fallback =
        proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
    font.setFamilies({family, english, fallback, QStringLiteral("IPAPGothic")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace kazelo
