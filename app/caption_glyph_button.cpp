/*
 * Paints a tool button as one centred block of caption and picture, with the style's panel behind
 * it just while it is hovered or pressed.
 */
#include "app/caption_glyph_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

#include "app/tag_and_glyph.h"

namespace kazelo {

void CaptionGlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken))
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    const QPixmap glyph = GlyphOf(this);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int gap = glyph.isNull() ? 0 : 2;
    // A null picture has width 0, so the caption alone is centred. With width 36, text 20 and
    // picture 8, the block starts at 3.
    int left = (width() - textWidth - gap - glyph.width()) / 2;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!glyph.isNull())
        painter.drawPixmap(left + textWidth + gap, (height() - glyph.height()) / 2, glyph);
}

}  // namespace kazelo
