/*
 * Keeps an integer tag and a picture on widgets as dynamic Qt properties, so no subclass is
 * needed; a null widget or an unset tag reads as 0.
 */
#include "app/tag_and_glyph.h"

#include <QIcon>
#include <QToolButton>
#include <QVariant>

namespace kazelo {

void SetTag(QWidget* widget, int tag) {
    widget->setProperty("Tag", tag);
}

int TagOf(const QObject* widget) {
    return widget ? widget->property("Tag").toInt() : 0;
}

void SetGlyph(QToolButton* button, const QPixmap& glyph) {
    button->setProperty("Glyph", QVariant::fromValue(glyph));
    if (glyph.isNull()) {
        button->setIcon(QIcon());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    button->setIcon(QIcon(glyph));
    button->setIconSize(glyph.size());
    // The text is looked at only now, so set it before the glyph.
    button->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                        : Qt::ToolButtonTextBesideIcon);
}

QPixmap GlyphOf(const QToolButton* button) {
    return button->property("Glyph").value<QPixmap>();
}

}  // namespace kazelo
