/*
 * Narrows a button's font until its caption fits. FitCaption works out the room left inside the
 * frame or beside the picture, and FitFont measures the text again after each small step, stopping
 * at the first font that fits. When none fits, the narrowest one tried is returned.
 */
#include "app/fit_caption.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>

#include "app/caption_glyph_button.h"
#include "app/tag_and_glyph.h"

namespace kazelo {

QFont FitFont(QFont font, const QString& text, QSize room) {
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(text);
        // The line is centred by its full height, but only its ink must lie inside. With room 12,
        // height 14 and ascent 11 the baseline is -1 + 11 = 10, so ink from -9 to 1 covers rows 1
        // to 11 and fits.
        const int baseline = (room.height() - metrics.height()) / 2 + metrics.ascent();
        return metrics.horizontalAdvance(text) <= room.width() && baseline + ink.top() >= 0 &&
               baseline + ink.bottom() < room.height();
    };
    // Spaces first: the characters keep their shape. A space keeps at least one pixel.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) {
        // Word spacing is added to a space's own advance: a space 4 pixels wide gives 1 - 4 = -3
        // as the limit.
        const qreal least = 1 - QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
        for (qreal spacing = -0.25; !fits() && spacing >= least; spacing -= 0.25)
            font.setWordSpacing(spacing);
    }
    for (qreal spacing = -0.25; !fits() && spacing >= -1; spacing -= 0.25)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // The spacings reached above stay in force while the size shrinks. A font set in points has
    // pixelSize() -1, so this loop leaves it alone.
    for (int size = font.pixelSize() - 1; !fits() && size >= 6; --size) font.setPixelSize(size);
    return font;
}

void FitCaption(QToolButton* button) {
    QString text = button->text();
    QSize room = button->size();
    if (auto* glyphButton = dynamic_cast<CaptionGlyphButton*>(button)) {
        const QPixmap glyph = GlyphOf(glyphButton);
        if (!glyph.isNull()) room.rwidth() -= glyph.width() + 2;
    } else {
        QStyleOptionToolButton option;
        option.initFrom(button);
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        room -= QSize(2 * frame, 2 * frame);
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            // Left-aligned beside the picture: trailing blanks take no room.
            room.rwidth() -= button->iconSize().width() + 4;
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        }
    }
    button->setFont(FitFont(button->font(), text, room));
}

}  // namespace kazelo
