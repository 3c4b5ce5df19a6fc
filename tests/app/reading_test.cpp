// What a user reads in the window: tooltips as their literal text, captions that fit their
// controls, the status line, the colour lists, and the names that assistive tools read.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <set>

#include "app/buttons/pictogram_catalogue.h"
#include "app/buttons/tag_buttons.h"
#include "app/caption_glyph_button.h"
#include "app/tag_and_glyph.h"
#include "tests/app/window_fixture.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

// The text a tooltip shows, as a reader sees it: rich text is rendered, plain text is literal.
QString ShownToolTip(QWidget* widget) {
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    if (!Qt::mightBeRichText(shown)) return shown;
    QTextDocument document;
    document.setHtml(shown);
    return document.toPlainText();
}

// Every tooltip of every page shows its text literally, the tag hints with their HTML tags too.
TEST_F(WindowTest, TooltipsShowTheirTextLiterally) {
    Start();
    std::set<QWidget*> seen;
    int tags = 0;
    ShowEveryPage([&] {
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->toolTip().isEmpty() || !seen.insert(w).second) continue;
            EXPECT_EQ(ShownToolTip(w), w->toolTip()) << w->objectName().toStdString();
            tags += w->toolTip().startsWith(QLatin1Char('<'));
        }
    });
    // 166 pictograms, 66 tag buttons, 3 colour boxes, the help and mode buttons.
    EXPECT_EQ(seen.size(), 166u + 66u + 3u + 2u);
    EXPECT_EQ(tags, 66);
}

// A caption as it is drawn: its text, font, alignment and the rectangle it is drawn in.
struct Caption {
    QString text;
    QFont font;
    QRect room;
};

// The rectangles below are those the style draws each kind of caption in.
std::vector<Caption> CaptionsOf(QWidget* w) {
    QStyle* style = w->style();
    if (auto* glyphButton = dynamic_cast<CaptionGlyphButton*>(w)) {
        const QPixmap glyph = GlyphOf(glyphButton);
        const int beside = glyph.isNull() ? 0 : glyph.width() + 2;
        return {{glyphButton->text(), w->font(), QRect(0, 0, w->width() - beside, w->height())}};
    }
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        QStyleOptionToolButton option;
        option.initFrom(button);
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        QRect room = button->rect().adjusted(frame, frame, -frame, -frame);
        QString text = button->text();
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            // Left-aligned beside the picture; trailing blanks take no room.
            room.adjust(button->iconSize().width() + 4, 0, 0, 0);
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        }
        return {{text, button->font(), room}};
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return {{check->text(), check->font(),
                 style->subElementRect(QStyle::SE_CheckBoxContents, &option, check)}};
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return {{radio->text().replace(QStringLiteral("&&"), QStringLiteral("&")), radio->font(),
                 style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)}};
    }
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .adjusted(1, 0, -1, 0);
        std::vector<Caption> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back({box->itemText(i), box->font(), field});
        return items;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const int m = label->margin();
        return {{label->text(), label->font(), label->contentsRect().adjusted(m, m, -m, -m)}};
    }
    return {};
}

// Why a caption does not show whole in its room (empty when it does): wider than the room, or
// its ink, vertically centred as drawn, above or below it.
QString Misfit(const Caption& c) {
    const QFontMetrics metrics(c.font);
    const int advance = metrics.horizontalAdvance(c.text);
    const QRect ink = metrics.tightBoundingRect(c.text);
    const int baseline = c.room.top() + (c.room.height() - metrics.height()) / 2 + metrics.ascent();
    QStringList wrong;
    if (advance > c.room.width())
        wrong << QStringLiteral("%1 px wide in %2").arg(advance).arg(c.room.width());
    if (baseline + ink.top() < c.room.top() || baseline + ink.bottom() > c.room.bottom())
        wrong << QStringLiteral("ink rows %1..%2 in %3..%4")
                     .arg(baseline + ink.top())
                     .arg(baseline + ink.bottom())
                     .arg(c.room.top())
                     .arg(c.room.bottom());
    return wrong.join(QStringLiteral(", "));
}

// Every character of every caption shows whole: the text measured against the room its
// control draws it in, on every page, with a status text that has descenders and an underscore.
TEST_F(WindowTest, EveryCaptionFitsItsControl) {
    Start();
    form_->PostStatusText(Utf8ToCp932("Typing gjpqy_"));
    std::set<QWidget*> seen;
    QStringList misfits;
    ShowEveryPage([&] {
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            if (!w->isVisible() || !seen.insert(w).second) continue;
            for (const Caption& caption : CaptionsOf(w)) {
                if (caption.text.trimmed().isEmpty()) continue;
                const QString why = Misfit(caption);
                if (!why.isEmpty())
                    misfits << w->objectName() + QStringLiteral(" \"") + caption.text +
                                   QStringLiteral("\": ") + why;
            }
        }
    });
    EXPECT_EQ(form_->StatusText(), QStringLiteral("Typing gjpqy_"));
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(seen.size(), 166u + 342u + 66u);
}

// The heading over the colour grid shows both box corners, left and right of the grid's middle.
TEST_F(WindowTest, ColourHeadingShowsBothCorners) {
    Start();
    ShowEveryPage();
    Pages(0)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* heading = Child<QLabel>("Panel28");
    ASSERT_NE(heading, nullptr);
    const QFontMetrics metrics(heading->font());
    const QString text = heading->text();
    const int start = (heading->width() - metrics.horizontalAdvance(text)) / 2;
    const int left = start + metrics.horizontalAdvance(text.left(text.indexOf(QChar(0x250F))));
    const int right = start + metrics.horizontalAdvance(text.left(text.indexOf(QChar(0x2513)) + 1));
    EXPECT_GE(left, 0);
    EXPECT_LE(right, heading->width());
    EXPECT_LT(left, 20);
    EXPECT_GT(right, 160);
}

// The colour lists drop down with rows 13 pixels high and all sixteen items in view.
TEST_F(WindowTest, ColourListRowsAreThirteenPixelsHigh) {
    Start();
    ShowEveryPage();
    Pages(0)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    for (QComboBox* box : {ColourBox(0), ColourBox(1), ColourBox(2)}) {
        box->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* view = box->view();
        for (int i = 0; i < box->count(); ++i) {
            const QRect row = view->visualRect(view->model()->index(i, 0));
            EXPECT_EQ(row.height(), 13) << box->itemText(i).toStdString();
            EXPECT_TRUE(view->viewport()->rect().contains(row)) << box->itemText(i).toStdString();
        }
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        box->hidePopup();
    }
}

// Every button has a name that assistive tools read: a pictogram's name, a tag's hint, a
// symbol's character, the caption or tooltip of the others.
TEST_F(WindowTest, EveryButtonHasAnAccessibleName) {
    Start();
    ShowEveryPage();
    std::map<QString, QString> expected;
    for (const PictogramEntry& e : PictogramCatalogue())
        expected[QString::fromUtf8(e.button)] = QString::fromUtf8(e.hint);
    for (const TagButton& b : TagButtons())
        expected[QString::fromUtf8(b.name)] = QString::fromUtf8(b.hint);
    expected[QStringLiteral("SpeedButton1")] = QStringLiteral("、");
    expected[QStringLiteral("SpeedButton343")] = QStringLiteral("タグ解説を表示");
    int buttons = 0;
    for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        const QString name = a->text(QAccessible::Name);
        const std::string what = button->objectName().toStdString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << what;
        if (auto it = expected.find(button->objectName()); it != expected.end()) {
            EXPECT_EQ(name, it->second) << what;
        }
        ++buttons;
    }
    EXPECT_GE(buttons, 166 + 342 + 66);
    // Easy focus on: the digit buttons lose their caption, not their name.
    Click("SpeedButton344");
    EXPECT_TRUE(Child<QToolButton>("BitBtn199")->text().isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QToolButton>("BitBtn199"))
                  ->text(QAccessible::Name)
                  .toStdString(),
              FindTagButton("BitBtn199")->hint);
}

}  // namespace
}  // namespace kazelo
