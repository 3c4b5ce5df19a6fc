// The tab "タグ": the options strip, the three tag sub-pages, and the three bottom strips that
// always stay visible. Captions, tooltips and tag numbers come from the tag button table; the
// places and fonts of the buttons are this file's table.
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/KazeloUnit1.h"
#include "app/buttons/tag_buttons.h"
#include "app/caption_glyph_button.h"
#include "app/colours.h"
#include "app/containers.h"
#include "app/error_box.h"
#include "app/fit_caption.h"
#include "app/fonts.h"
#include "app/hatch_backdrop.h"
#include "app/lazy_page.h"
#include "app/list_box.h"
#include "app/page_control.h"
#include "app/pictures_qt.h"
#include "app/tag_and_glyph.h"
#include "app/tooltip_filter.h"
#include "texts/colors.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

const QColor kMaroon(128, 0, 0);
constexpr int kPageWidth = 189;  // a tab page's width: the window's less the tab frame

// Where a tag button stands: one of the containers below, its place and size, its font size
// (0: the window's) and whether its caption is grey.
enum Parent { kList, kAlign, kLink, kPanel29, kPanel27 };
struct TagPlace {
    const char* name;
    Parent parent;
    int left, top, width, height;
    int fontPx = 0;
    bool grey = false;
};

// clang-format off
constexpr TagPlace kTagPlaces[] = {
    {"BitBtn167", kList, 0, 0, 100, 20},
    {"BitBtn169", kList, 0, 41, 160, 20},  {"BitBtn189", kList, 0, 61, 160, 20},
    {"BitBtn191", kList, 0, 81, 160, 20},  {"BitBtn193", kList, 0, 101, 160, 20},
    {"BitBtn195", kList, 0, 121, 160, 20}, {"BitBtn194", kList, 0, 141, 160, 20},
    {"BitBtn168", kList, 0, 161, 160, 20}, {"BitBtn190", kList, 0, 181, 160, 20},
    {"BitBtn192", kList, 0, 201, 160, 20},

    {"BitBtn197", kAlign, 0, 0, 160, 20},   {"BitBtn198", kAlign, 0, 20, 160, 20},
    {"BitBtn200", kAlign, 0, 40, 160, 20},  {"BitBtn201", kAlign, 0, 60, 160, 20},
    {"BitBtn202", kAlign, 0, 80, 160, 20},  {"BitBtn206", kAlign, 0, 100, 160, 20},
    {"BitBtn203", kAlign, 0, 120, 160, 20}, {"BitBtn204", kAlign, 0, 140, 160, 20},
    {"BitBtn205", kAlign, 0, 160, 160, 20}, {"BitBtn216", kAlign, 0, 180, 72, 20},
    {"Button7", kAlign, 0, 207, 15, 15, 11},     {"Button6", kAlign, 15, 206, 16, 16, 13},
    {"BitBtn226", kAlign, 31, 203, 19, 19, 16, true},
    {"Button4", kAlign, 50, 200, 22, 22, 19},    {"Button3", kAlign, 72, 197, 25, 25, 24},
    {"Button2", kAlign, 97, 188, 34, 34, 35},    {"Button1", kAlign, 120, 182, 40, 40, 48},

    {"BitBtn196", kLink, 0, 0, 160, 20},   {"BitBtn207", kLink, 0, 20, 160, 20},
    {"BitBtn208", kLink, 0, 40, 160, 20},  {"BitBtn209", kLink, 0, 60, 160, 20},
    {"BitBtn210", kLink, 0, 80, 160, 20},  {"BitBtn211", kLink, 0, 100, 160, 20},
    {"BitBtn215", kLink, 0, 120, 160, 20}, {"BitBtn212", kLink, 0, 140, 160, 20},
    {"BitBtn199", kLink, 20, 180, 20, 20},  {"BitBtn213", kLink, 40, 180, 20, 20},
    {"BitBtn214", kLink, 60, 180, 20, 20},  {"BitBtn217", kLink, 90, 180, 20, 20},
    {"BitBtn218", kLink, 110, 180, 20, 20}, {"BitBtn219", kLink, 130, 180, 20, 20},
    {"BitBtn220", kLink, 20, 200, 20, 20},  {"BitBtn221", kLink, 40, 200, 20, 20},
    {"BitBtn222", kLink, 60, 200, 20, 20},  {"BitBtn223", kLink, 90, 200, 20, 20},
    {"BitBtn224", kLink, 110, 200, 20, 20}, {"BitBtn225", kLink, 130, 200, 20, 20},

    {"BitBtn186", kPanel29, 0, 0, 55, 20}, {"BitBtn187", kPanel29, 55, 0, 70, 20},
    {"BitBtn188", kPanel29, 125, 0, 55, 20},
};
// clang-format on

// The access-key buttons in the order of their keys 1-9, *, 0, #.
constexpr const char* kAccessKeyNames[12] = {"BitBtn199", "BitBtn213", "BitBtn214", "BitBtn220",
                                             "BitBtn221", "BitBtn222", "BitBtn217", "BitBtn218",
                                             "BitBtn219", "BitBtn223", "BitBtn224", "BitBtn225"};

QWidget* ContentPanel(int width, int height) {
    auto* panel = new QWidget;
    panel->setFixedSize(width, height);
    return panel;
}

}  // namespace

void TForm1::BuildTagPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Options strip: the annotated form and the help button.
    QLabel* options = MakePanel(QStringLiteral("Panel25"), page);
    options->setFixedHeight(15);
    CheckBox1 =
        Place(new QCheckBox(QStringLiteral("タグ説明付きで貼付ける"), options), 5, 0, 132, 15);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(KazeloFont(kPGothic, 11));
    SetTextColor(CheckBox1, kMaroon);
    CheckBox1->setChecked(true);
    QToolButton* help = MakeButton(new QToolButton(options),
                                   {.name = QStringLiteral("SpeedButton343"),
                                    .place = QRect(177, 0, 10, 10),
                                    .caption = QStringLiteral("?"),
                                    .hint = QStringLiteral("タグ解説を表示")},
                                   &TForm1::OnClickTagHelp);
    help->setAutoRaise(true);
    help->setFont(KazeloFont(kTerminal, 8, true));
    column->addWidget(options);

    auto* sub = new PageControl(QStringLiteral("PageControl4"), PageControl::Style::Buttons, page);
    sub->SetSelectorFont(KazeloFont(kPGothic, 13), palette().color(QPalette::WindowText));
    sub->SetHotTracking(false);
    PageControls[3] = sub;
    column->addWidget(sub, 1);

    // The three sub-pages: "リスト..." inside Panel26, "右寄せ..." on a hatched backdrop.
    QWidget* list = ContentPanel(177, 221);
    QWidget* align = ContentPanel(177, 222);
    QWidget* link = ContentPanel(177, 220);
    Place(new HatchBackdrop(align), 0, 0, 160, 220);
    struct SubPage {
        const char* name;
        const char* caption;
        const char* scrollBox;
        QWidget* content;
    };
    const SubPage subPages[3] = {{"Mtab3Sub1", "リスト...", "ScrollBox6", list},
                                 {"Mtab3Sub2", "右寄せ...", "ScrollBox7", align},
                                 {"Mtab3Sub3", "リンク...", "ScrollBox8", link}};
    for (const SubPage& s : subPages) {
        QWidget* subPage = sub->AddPage(QString::fromLatin1(s.name), QString::fromUtf8(s.caption));
        auto* fill = new QVBoxLayout(subPage);
        fill->setContentsMargins(0, 0, 0, 0);
        QWidget* holder = subPage;
        if (s.content == list) {
            holder = MakePanel(QStringLiteral("Panel26"), subPage);
            fill->addWidget(holder);
            fill = new QVBoxLayout(holder);
            fill->setContentsMargins(0, 0, 0, 0);
        }
        fill->addWidget(MakeScrollBox(QString::fromLatin1(s.scrollBox), s.content, 8, holder));
    }
    BuildColourBoxes(list);

    // Bottom strips: Panel29 (three tag buttons), Panel28 (heading), Panel27 (colour grid).
    QLabel* strip29 = MakePanel(QStringLiteral("Panel29"), page);
    strip29->setFixedHeight(20);
    // "┏　      　　　　文字色変更  　    　　　　┓" as its code page 932 bytes.
    static const unsigned char kHeading[] = {
        0x84, 0xAC, 0x81, 0x40, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x81, 0x40,
        0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x95, 0xB6, 0x8E, 0x9A, 0x90, 0x46,
        0x95, 0xCF, 0x8D, 0x58, 0x20, 0x20, 0x81, 0x40, 0x20, 0x20, 0x20, 0x20,
        0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x84, 0xAD, 0x20, 0x20};
    QLabel* strip28 = MakePanel(QStringLiteral("Panel28"), page,
                                QString::fromStdString(Cp932ToUtf8(std::string_view(
                                    reinterpret_cast<const char*>(kHeading), sizeof kHeading))));
    strip28->setFixedHeight(15);
    // The heading is wider than the page in this font; its spaces give way so that both
    // corners show.
    strip28->setFont(FitFont(KazeloFont(kPGothic, 11), strip28->text(), QSize(kPageWidth, 15)));
    QLabel* strip27 = MakePanel(QStringLiteral("Panel27"), page);
    strip27->setFixedHeight(80);
    column->addWidget(strip29);
    column->addWidget(strip28);
    column->addWidget(strip27);

    // The tag buttons, the colour grid and the easy-focus toggle are made when the tab is first
    // shown; the access-key buttons then take the look that easy focus gives them.
    BuildOnFirstShow(page, [this, list, align, link, strip29, strip27] {
        BuildEasyFocusToggle(link);
        BuildTagButtons({list, align, link, strip29, strip27});
        for (int k = 0; k < 12; ++k)
            AccessKeyButtons[k] =
                link->findChild<QToolButton*>(QString::fromLatin1(kAccessKeyNames[k]));
        UpdateAccessKeyButtons();
    });
}

// Colour previews and colour boxes beside the new-page button.
void TForm1::BuildColourBoxes(QWidget* list) {
    auto* previews = Place(new QFrame(list), 100, 0, 60, 20);
    previews->setObjectName(QStringLiteral("Panel31"));
    previews->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Label1 = Place(new QLabel(QStringLiteral("■文字"), previews), 2, 2, 36, 16);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(KazeloFont(kPGothic, 12));
    Label2 = Place(new QLabel(QStringLiteral("ﾘﾝｸ"), previews), 38, 2, 20, 16);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(KazeloFont(kPGothic, 13));
    for (QLabel* label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetBackColor(label, Qt::white);
        SetTextColor(label, Qt::black);
    }
    const QString boxTips[3] = {QStringLiteral("背景色選択"), QStringLiteral("文字色選択"),
                                QStringLiteral("リンク色選択")};
    const ClickHandler boxHandlers[3] = {&TForm1::OnChangeBoxColor, &TForm1::OnChangeBoxText,
                                         &TForm1::OnChangeBoxLink};
    for (int i = 0; i < 3; ++i) {
        auto* box = Place(new ListBox(13, list), 10 + 50 * i, 20, 50, 21);
        box->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        for (const ColorEntry& color : ColorTable()) box->addItem(Q(color.itemText));
        box->setCurrentIndex(-1);
        box->setMaxVisibleItems(kColorCount);
        box->FitItems();
        SetHint(box, boxTips[i]);
        box->setAccessibleName(boxTips[i]);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
        palette.setColor(QPalette::Button, palette.color(QPalette::Midlight));
        box->setPalette(palette);
        // Only the user's choice recolours the previews; a selection made by the program
        // does not.
        connect(box, &QComboBox::activated, this, [this, box, handler = boxHandlers[i]] {
            Guarded(this, [&] { (this->*handler)(box); });
        });
        ComboBoxes[i] = box;
    }
}

// Easy-focus caption and toggle; the toggle shows the picture of the digit "１".
void TForm1::BuildEasyFocusToggle(QWidget* link) {
    QLabel* easy = MakePanel(QStringLiteral("Panel30"), link, QStringLiteral("ｲｰｼﾞｰﾌｫｰｶｽ"));
    Place(easy, 20, 160, 75, 20);
    SetTextColor(easy, Qt::black);
    QToolButton* toggle = MakeButton(new CaptionGlyphButton(link),
                                     {.name = QStringLiteral("SpeedButton344"),
                                      .place = QRect(95, 163, 36, 14),
                                      .caption = QStringLiteral("1.⇔"),
                                      .accessibleName = easy->text()},
                                     &TForm1::OnClickEfocus);
    toggle->setAutoRaise(true);
    toggle->setFont(KazeloFont(kPGothic, 12));
    if (DigitButtons[0]) SetGlyph(toggle, GlyphOf(DigitButtons[0]).copy());
    FitCaption(toggle);
}

// The tag buttons at the places of this file's table, in the containers `parents` (indexed by
// Parent), and the colour grid: four rows of four, each caption in the colour it inserts (the
// silver button's in black, readable on the button face).
void TForm1::BuildTagButtons(QWidget* const (&parents)[5]) {
    const auto setupOf = [](const TagButton& entry, QString name, QRect place) {
        return ButtonSetup{.name = std::move(name),
                           .place = place,
                           .caption = Q(entry.caption),
                           .hint = Q(entry.hint),
                           .tag = entry.tag};
    };
    for (const TagPlace& place : kTagPlaces) {
        const TagButton* entry = FindTagButton(place.name);
        if (!entry) continue;
        QToolButton* button =
            MakeButton(new QToolButton(parents[place.parent]),
                       setupOf(*entry, QString::fromLatin1(place.name),
                               QRect(place.left, place.top, place.width, place.height)),
                       entry->handler == TagHandler::OnClickTag_html ? &TForm1::OnClickTag_html
                                                                     : &TForm1::OnClickTag);
        if (place.fontPx) button->setFont(KazeloFont(kPGothic, place.fontPx));
        if (place.grey) SetTextColor(button, QColor(128, 128, 128));
        SetGlyph(button, TagButtonPixmap(button->objectName()));
        FitCaption(button);
    }

    for (int i = 0; i < kColorCount; ++i) {
        const QString name = QStringLiteral("BitBtn%1").arg(170 + i);
        const TagButton* entry = FindTagButton(name.toStdString());
        if (!entry) continue;
        QToolButton* button = MakeButton(
            new QToolButton(parents[kPanel27]),
            setupOf(*entry, name, QRect(45 * (i % 4), 20 * (i / 4), 45, 20)), &TForm1::OnClickTag);
        const std::uint32_t rgb = name == QLatin1String("BitBtn178") ? 0 : ColorTable()[i].rgb;
        SetTextColor(button, QColor::fromRgb(rgb));
        FitCaption(button);
        if (i == 0) BitBtn170 = button;
    }
}

}  // namespace kazelo
