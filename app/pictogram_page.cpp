// The tab "絵文字": the output-form strip and the two pictogram pages, built from the catalogue.
#include <QFrame>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/KazeloUnit1.h"
#include "app/buttons/pictogram_catalogue.h"
#include "app/colours.h"
#include "app/containers.h"
#include "app/error_box.h"
#include "app/fonts.h"
#include "app/hatch_backdrop.h"
#include "app/page_control.h"
#include "app/pictures_qt.h"
#include "app/tag_and_glyph.h"
#include "texts/emoji.h"

namespace kazelo {
namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);

// Scroll box, content panel 177 x 320, hatched backdrop 160 x 320, group labels, buttons.
struct PictogramPageNames {
    const char* scrollBox;
    const char* panel;
    const char* shape;
};
// Entry i names the widgets of sub-page i, so the order has to match subNames and subCaptions in
// BuildPictogramPage.
constexpr PictogramPageNames kPageNames[2] = {{"ScrollBox1", "Panel1", "Shape5"},
                                              {"ScrollBox2", "Panel2", "Shape4"}};

}  // namespace

// The strip keeps its 31 pixels at the top and the page control takes the remaining height. Both
// panels are built before the catalogue is read, because each group label and button goes on the
// panel of its `page`, at coordinates within that panel.
void TForm1::BuildPictogramPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* strip = new QWidget(page);
    strip->setObjectName(QStringLiteral("PanelMtab1"));
    strip->setFixedHeight(31);
    // The radio group's frame: a plain etched frame (a group box would load image plugins at
    // its first paint, for a frame without caption).
    auto* frame = Place(new QFrame(strip), 0, 0, 189, 31);
    frame->setObjectName(QStringLiteral("RGroupMtab1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Made after the frame, which covers the same 189 x 31 area: later siblings lie on top, so the
    // radio buttons stay visible and get the clicks.
    RButtonMtab1a = Place(new QRadioButton(QStringLiteral("SHIFT-JIS"), strip), 15, 10, 76, 17);
    RButtonMtab1a->setObjectName(QStringLiteral("RButtonMtab1a"));
    // One "&" shows: the doubled one is not a mnemonic mark.
    RButtonMtab1b = Place(new QRadioButton(QStringLiteral("&&#63xxx;"), strip), 100, 10, 76, 17);
    RButtonMtab1b->setObjectName(QStringLiteral("RButtonMtab1b"));
    for (QRadioButton* radio : {RButtonMtab1a, RButtonMtab1b}) {
        radio->setFont(KazeloFont(kGothic, 12));
        SetTextColor(radio, kMaroon);
    }
    // The two share the strip as parent, so checking one unchecks the other and exactly one form
    // is selected from here on.
    RButtonMtab1a->setChecked(true);
    // The casts give the braced list a single element type, without which the loop does not
    // compile.
    for (QWidget* group :
         {static_cast<QWidget*>(strip), static_cast<QWidget*>(frame),
          static_cast<QWidget*>(RButtonMtab1a), static_cast<QWidget*>(RButtonMtab1b)}) {
        OfferEmojiMenu(group);
    }
    column->addWidget(strip);

    auto* sub = new PageControl(QStringLiteral("PageControl2"), PageControl::Style::Buttons, page);
    sub->SetSelectorFont(KazeloFont(kPGothic, 13), Qt::black);
    sub->SetHotTracking(true);
    PageControls[1] = sub;
    column->addWidget(sub, 1);

    // Filled by the loop below, then indexed with `group.page` and `entry.page`, which therefore
    // have to be 0 or 1.
    QWidget* panels[2] = {};
    const QString subNames[2] = {QStringLiteral("MTab1Sub1"), QStringLiteral("MTab1Sub2")};
    const QString subCaptions[2] = {QStringLiteral("そのⅠ"), QStringLiteral("そのⅡ")};
    for (int i = 0; i < 2; ++i) {
        QWidget* subPage = sub->AddPage(subNames[i], subCaptions[i]);
        auto* panel = new QWidget;
        panel->setObjectName(QString::fromLatin1(kPageNames[i].panel));
        panel->setFixedSize(177, 320);
        // The backdrop is the panel's first child, so the buttons added later are drawn over its
        // hatching.
        auto* shape = Place(new HatchBackdrop(panel), 0, 0, 160, 320);
        shape->setObjectName(QString::fromLatin1(kPageNames[i].shape));
        auto* fill = new QVBoxLayout(subPage);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(
            MakeScrollBox(QString::fromLatin1(kPageNames[i].scrollBox), panel, 23, subPage, true));
        panels[i] = panel;
    }

    for (const PictogramGroup& group : PictogramGroups()) {
        QLabel* label = MakePanel(Q(group.panel), panels[group.page], Q(group.caption));
        Place(label, 0, group.top, 40, 20);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFont(KazeloFont(kPGothic, 13));
        SetTextColor(label, kBlue);
    }

    for (const PictogramEntry& entry : PictogramCatalogue()) {
        // The hint is built from the entry's text and its code, while the accessible name is the
        // text alone.
        QToolButton* button = MakeButton(new QToolButton(panels[entry.page]),
                                         {.name = Q(entry.button),
                                          .place = QRect(entry.left, entry.top, 20, 20),
                                          .hint = Q(PictogramHint(entry.hint, entry.code())),
                                          .tag = entry.tag,
                                          .accessibleName = Q(entry.hint)},
                                         &TForm1::OnClickEmoji);
        OfferEmojiMenu(button);
        // `pictureSize` matters only for a code without a picture, whose button gets a transparent
        // square of that size.
        SetGlyph(button,
                 PictogramPixmap(static_cast<std::uint16_t>(entry.code()), entry.pictureSize));
        // The digits "１" ... "９", "０" also label the access-key buttons.
        const int digit = entry.code() - 0xF987;
        // Slots follow the codes, not the digits' values: 0xF987 gives 0, the slot of "１", and
        // 0xF990 gives 9, the slot of "０". Codes below the range come out negative and those above
        // it reach 10 or more, so both bounds are needed to keep the index inside the ten slots.
        if (digit >= 0 && digit < 10) DigitButtons[digit] = button;
    }
}

}  // namespace kazelo
