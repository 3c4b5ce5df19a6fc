// The window's controls: names, places, sizes, texts, and the catalogue-driven palettes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "app/buttons/pictogram_catalogue.h"
#include "app/buttons/symbol_catalogue.h"
#include "app/buttons/tag_buttons.h"
#include "app/tag_and_glyph.h"
#include "app/widget_map.h"
#include "tests/app/window_fixture.h"
#include "texts/cp932.h"
#include "texts/emoji.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

QString TextOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// Design client size, no settings file: every place relative to the parent's client area.
TEST_F(WindowTest, ControlsStandAtTheirPlacesWithTheirTexts) {
    TForm1& form = Start();
    ShowEveryPage();
    struct Row {
        const char* name;
        int left, top, width, height;
        const char* text;  // nullptr: not checked
    };
    const Row rows[] = {
        {"PageControl1", 0, 0, 197, 415, nullptr},
        {"Panel22", 0, 415, 197, 18, nullptr},
        {"ApChengeBtn", 0, 0, 32, 18, "自動"},
        {"StatusBar1", 32, 0, 164, 18, nullptr},
        {"MainTab1", 0, 0, 189, 387, nullptr},
        {"PanelMtab1", 0, 0, 189, 31, nullptr},
        {"RGroupMtab1", 0, 0, 189, 31, nullptr},
        {"RButtonMtab1a", 15, 10, 76, 17, "SHIFT-JIS"},
        {"RButtonMtab1b", 100, 10, 76, 17, "&&#63xxx;"},
        {"PageControl2", 0, 31, 189, 356, nullptr},
        {"Panel1", 0, 10, 177, 320, nullptr},
        {"Shape5", 0, 0, 160, 320, nullptr},
        {"Panel4", 0, 0, 40, 20, "天気"},
        {"PageControl3", 0, 11, 189, 376, nullptr},
        {"Panel24", 0, 0, 189, 10, nullptr},
        {"Panel19", 0, 10, 189, 1, nullptr},
        {"Panel20", 0, 9, 177, 341, nullptr},
        {"Shape3", 0, 0, 160, 341, nullptr},
        {"Panel25", 0, 0, 189, 15, nullptr},
        {"CheckBox1", 5, 0, 132, 15, "タグ説明付きで貼付ける"},
        {"SpeedButton343", 177, 0, 10, 10, "?"},
        {"PageControl4", 0, 15, 189, 257, nullptr},
        {"Panel29", 0, 272, 189, 20, nullptr},
        {"Panel28", 0, 292, 189, 15, nullptr},
        {"Panel27", 0, 307, 189, 80, nullptr},
        {"BitBtn167", 0, 0, 100, 20, "HTML新規作成"},
        {"Panel31", 100, 0, 60, 20, nullptr},
        {"Label1", 2, 2, 36, 16, "■文字"},
        {"Label2", 38, 2, 20, 16, "ﾘﾝｸ"},
        {"ComboBox1", 10, 20, 50, 21, nullptr},
        {"ComboBox2", 60, 20, 50, 21, nullptr},
        {"ComboBox3", 110, 20, 50, 21, nullptr},
        {"BitBtn169", 0, 41, 160, 20, nullptr},
        {"BitBtn192", 0, 201, 160, 20, nullptr},
        {"BitBtn205", 0, 160, 160, 20, nullptr},
        {"BitBtn216", 0, 180, 72, 20, nullptr},
        {"Button7", 0, 207, 15, 15, "あ"},
        {"Button6", 15, 206, 16, 16, "あ"},
        {"BitBtn226", 31, 203, 19, 19, "あ"},
        {"Button4", 50, 200, 22, 22, "あ"},
        {"Button3", 72, 197, 25, 25, "あ"},
        {"Button2", 97, 188, 34, 34, "あ"},
        {"Button1", 120, 182, 40, 40, "あ"},
        {"BitBtn212", 0, 140, 160, 20, nullptr},
        {"Panel30", 20, 160, 75, 20, "ｲｰｼﾞｰﾌｫｰｶｽ"},
        {"SpeedButton344", 95, 163, 36, 14, "1.⇔"},
        {"BitBtn199", 20, 180, 20, 20, "1."},
        {"BitBtn219", 130, 180, 20, 20, "9."},
        {"BitBtn220", 20, 200, 20, 20, "4."},
        {"BitBtn223", 90, 200, 20, 20, "*."},
        {"BitBtn225", 130, 200, 20, 20, "#."},
        {"BitBtn186", 0, 0, 55, 20, nullptr},
        {"BitBtn187", 55, 0, 70, 20, nullptr},
        {"BitBtn188", 125, 0, 55, 20, nullptr},
        {"BitBtn170", 0, 0, 45, 20, nullptr},
        {"BitBtn175", 45, 20, 45, 20, nullptr},
        {"BitBtn185", 135, 60, 45, 20, nullptr},
    };
    EXPECT_EQ(form.size(), QSize(197, 433));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kazelo - Ver 0.31"));
    for (const Row& row : rows) {
        QWidget* w = Child(row.name);
        if (!w) continue;
        EXPECT_EQ(w->geometry(), QRect(row.left, row.top, row.width, row.height)) << row.name;
        if (row.text) {
            EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text)) << row.name;
        }
    }
    // Tag sub-pages start at the top of their scroll box; the pictogram and symbol panels
    // stand on its bottom.
    for (auto [button, box] : {std::pair{"BitBtn167", "ScrollBox6"},
                               {"BitBtn197", "ScrollBox7"},
                               {"BitBtn196", "ScrollBox8"}}) {
        EXPECT_EQ(Child(button)->mapTo(Child(box), QPoint(0, 0)), QPoint(0, 0)) << button;
    }
    for (auto [panel, box] : {std::pair{"Panel1", "ScrollBox1"}, {"Panel21", "ScrollBox4"}}) {
        const QPoint at = Child(panel)->mapTo(Child(box), QPoint(0, 0));
        EXPECT_EQ(at.y() + Child(panel)->height(), Child(box)->height()) << panel;
    }
    // The doubled ampersand of the numeric form's caption shows as one.
    EXPECT_EQ(QString(Child<QRadioButton>("RButtonMtab1b")->text()).replace("&&", "&"),
              QStringLiteral("&#63xxx;"));
}

TEST_F(WindowTest, DesignStateBeforeFormCreat) {
    form_ = std::make_unique<TForm1>(desktop_, SettingsPath().toStdString());
    RecordErrors(*form_);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pages(i)->currentIndex(), 0);
    EXPECT_TRUE(Child<QRadioButton>("RButtonMtab1a")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("RButtonMtab1b")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("CheckBox1")->isChecked());
    for (QComboBox* box : {ColourBox(0), ColourBox(1), ColourBox(2)}) {
        EXPECT_EQ(box->currentIndex(), -1);
        ASSERT_EQ(box->count(), 16);
        EXPECT_EQ(box->itemText(5), QStringLiteral("紫"));
        EXPECT_EQ(box->itemText(15), QStringLiteral("白"));
    }
    EXPECT_TRUE(form_->StatusText().isEmpty());
    EXPECT_EQ(ColourBox(2)->toolTip(), QStringLiteral("リンク色選択"));
}

TEST_F(WindowTest, EveryCatalogueButtonHasItsPlaceTagAndTip) {
    TForm1& form = Start();
    ShowEveryPage();
    for (const PictogramEntry& entry : PictogramCatalogue()) {
        auto* b = form.findChild<QToolButton*>(QString::fromUtf8(entry.button));
        ASSERT_NE(b, nullptr) << entry.button;
        EXPECT_EQ(b->geometry(), QRect(entry.left, entry.top, 20, 20)) << entry.button;
        EXPECT_EQ(TagOf(b), entry.tag);
        // The name, then the standard emoji's code points and name, or that it has none.
        EXPECT_EQ(b->toolTip().toStdString(), PictogramHint(entry.hint, entry.code()));
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->parentWidget()->objectName(), entry.page == 0 ? "Panel1" : "Panel2");
        const QPixmap glyph = GlyphOf(b);
        EXPECT_EQ(glyph.size(), QSize(entry.pictureSize, entry.pictureSize)) << entry.button;
    }
    const char* symbolPanels[] = {"Panel20", "Panel21", "Panel23"};
    for (const SymbolEntry& entry : SymbolCatalogue()) {
        auto* b = form.findChild<QToolButton*>(QString::fromStdString(entry.button()));
        ASSERT_NE(b, nullptr) << entry.button();
        EXPECT_EQ(b->geometry(), QRect(entry.left, entry.top, 20, 20)) << entry.button();
        EXPECT_EQ(b->text().toStdString(), Cp932ToUtf8(entry.caption())) << entry.button();
        EXPECT_TRUE(b->toolTip().isEmpty());
        EXPECT_EQ(b->parentWidget()->objectName(), symbolPanels[entry.subPage]);
    }
    for (const TagButton& entry : TagButtons()) {
        auto* b = form.findChild<QToolButton*>(QString::fromUtf8(entry.name));
        ASSERT_NE(b, nullptr) << entry.name;
        EXPECT_EQ(TagOf(b), entry.tag) << entry.name;
        EXPECT_EQ(b->toolTip().toStdString(), entry.hint) << entry.name;
        // Access-key captions belong to easy focus; the rest show the table's caption.
        if (entry.tag < 49 || entry.tag > 60) {
            EXPECT_EQ(b->text().toStdString(), entry.caption) << entry.name;
        }
    }
}

TEST_F(WindowTest, ColourButtonsDrawTheirCaptionInTheirColour) {
    TForm1& form = Start();
    ShowEveryPage();
    const struct {
        const char* name;
        QRgb rgb;
    } rows[] = {{"BitBtn170", 0x000000}, {"BitBtn171", 0x800000}, {"BitBtn178", 0x000000},
                {"BitBtn179", 0xFF0000}, {"BitBtn183", 0xFF00FF}, {"BitBtn185", 0xFFFFFF}};
    for (const auto& row : rows) {
        auto* b = form.findChild<QToolButton*>(row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->palette().color(QPalette::ButtonText).rgb() & 0xFFFFFF, row.rgb) << row.name;
    }
}

// Width fixed at 205 outer, height 360-460 outer; the client is 8 x 27 smaller.
TEST_F(WindowTest, HeightIsHeldWithinItsLimits) {
    TForm1& form = Start();
    for (auto [asked, outer] : {std::pair{300, 360}, {1000, 460}, {400, 400}, {360, 360}}) {
        form.ApplyHeight(asked);
        EXPECT_EQ(form.OuterHeight(), outer) << asked;
        EXPECT_EQ(form.width(), 197);
    }
    EXPECT_EQ(form.minimumWidth(), 197);
    EXPECT_EQ(form.maximumWidth(), 197);
    EXPECT_EQ(form.minimumHeight(), 333);
    EXPECT_EQ(form.maximumHeight(), 433);
}

// At the design size nothing scrolls; at the lowest height the palettes scroll vertically by
// their steps, never sideways, and the tag page's bottom strips keep their size.
TEST_F(WindowTest, PalettesScrollOnlyVerticallyWhenTheWindowIsLow) {
    TForm1& form = Start();
    form.show();
    const char* boxes[] = {"ScrollBox1", "ScrollBox3", "ScrollBox6", "ScrollBox7", "ScrollBox8"};
    const int steps[] = {23, 8, 8, 8, 8};
    for (int i = 0; i < 5; ++i) {
        auto* box = Child<QScrollArea>(boxes[i]);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(box->verticalScrollBar()->singleStep(), steps[i]) << boxes[i];
    }
    ShowEveryPage();
    EXPECT_EQ(Child<QScrollArea>("ScrollBox1")->verticalScrollBar()->maximum(), 0);

    form.ApplyHeight(360);
    ShowEveryPage();
    EXPECT_GT(Child<QScrollArea>("ScrollBox3")->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(Child<QScrollArea>("ScrollBox6")->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Child("Panel27")->height(), 80);
    EXPECT_EQ(Child("Panel29")->height(), 20);
    EXPECT_EQ(Child("PageControl4")->height(), 257 - 100);
}

}  // namespace
}  // namespace kazelo

namespace kazelo {
namespace {

// Thirty tag buttons show a 14 x 14 picture: the wide ones of the sub-pages, BitBtn216 and the
// three of Panel29; the others show none. Pictures show the button face through their
// lower-left colour.
TEST_F(WindowTest, PicturesStandOnTheButtonsThatShowThem) {
    TForm1& form = Start();
    ShowEveryPage();
    int pictured = 0;
    for (const TagButton& entry : TagButtons()) {
        auto* b = form.findChild<QToolButton*>(QString::fromUtf8(entry.name));
        ASSERT_NE(b, nullptr);
        const bool shows = b->width() == 160 || entry.name == "BitBtn216" ||
                           b->parentWidget()->objectName() == "Panel29";
        const QPixmap glyph = GlyphOf(b);
        EXPECT_EQ(!glyph.isNull(), shows) << entry.name;
        if (glyph.isNull()) continue;
        ++pictured;
        EXPECT_EQ(glyph.size(), QSize(14, 14)) << entry.name;
        EXPECT_EQ(qAlpha(glyph.toImage().pixel(0, 13)), 0) << entry.name;
    }
    EXPECT_EQ(pictured, 30);
    const QImage digit = GlyphOf(Child<QToolButton>("BitBtn125")).toImage();
    EXPECT_EQ(qAlpha(digit.pixel(0, digit.height() - 1)), 0);
    int opaque = 0;
    for (int y = 0; y < digit.height(); ++y)
        for (int x = 0; x < digit.width(); ++x) opaque += qAlpha(digit.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 0) << "the pictogram itself shows";
}

}  // namespace
}  // namespace kazelo

namespace kazelo {
namespace {

// The symbol and tag buttons are made when their tab is first shown, on screen at once on the
// page shown and with their pages elsewhere; the access-key buttons take the look easy focus
// gives them, and no other window (a list box's popup) comes up with them.
TEST_F(WindowTest, SymbolAndTagButtonsAreMadeWhenTheirTabIsFirstShown) {
    WriteSettingsText("[TAB]\nt4=2\n[EFOCUS]\nset=1\n");
    TForm1& form = Start();
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.findChild<QToolButton*>("SpeedButton1"), nullptr);
    EXPECT_EQ(form.findChild<QToolButton*>("BitBtn169"), nullptr);
    EXPECT_EQ(form.findChild<QToolButton*>("BitBtn199"), nullptr);

    Pages(0)->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child("SpeedButton1")->isVisible());
    EXPECT_EQ(form.findChild<QToolButton*>("BitBtn169"), nullptr);
    Pages(2)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child("SpeedButton342")->isVisible());

    Pages(0)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    for (const char* name : {"BitBtn196", "BitBtn199", "SpeedButton344", "BitBtn170", "BitBtn186"})
        EXPECT_TRUE(Child(name)->isVisible()) << name;
    auto* key1 = Child<QToolButton>("BitBtn199");
    ASSERT_NE(key1, nullptr);
    EXPECT_TRUE(key1->text().isEmpty());
    EXPECT_FALSE(GlyphOf(key1).isNull());
    EXPECT_EQ(Child<QToolButton>("BitBtn225")->text(), QStringLiteral("＃"));
    Pages(3)->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child("BitBtn169")->isVisible());
    EXPECT_TRUE(Child("ComboBox1")->isVisible());

    QWidgetList windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windows << w;
    EXPECT_EQ(windows, QWidgetList{&form});
    // Shown again, nothing is made twice.
    Pages(0)->setCurrentIndex(0);
    Pages(0)->setCurrentIndex(2);
    EXPECT_EQ(form.findChildren<QToolButton*>("BitBtn169").size(), 1);
}

}  // namespace
}  // namespace kazelo

namespace kazelo {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms && !done(); waited += 20) QTest::qWait(20);
    return done();
}

// The widget map for driving Kazelo from outside is written once the window shows, then left
// alone while nothing changes (no timer keeps looking), and written again with the buttons of
// a page that is shown, and built, later.
TEST_F(WindowTest, WidgetMapIsWrittenWhenTheWindowChangesOnly) {
    const QString path = folder_.filePath(QStringLiteral("widget-map"));
    qputenv("KAZELO_WIDGET_MAP", path.toLocal8Bit());
    TForm1& form = Start();
    form.show();
    const QTimer* looks = WriteWidgetMapWhenShown(&form);
    qunsetenv("KAZELO_WIDGET_MAP");
    ASSERT_NE(looks, nullptr);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(path); }, 3000));
    // The writer's looks are its timer's: once one finds the map unchanged, none is due.
    ASSERT_TRUE(WaitFor([&] { return !looks->isActive(); }, 3000))
        << "the map is looked at while nothing changes";
    // A change no event announces would show in the next look, if there were one: the events
    // the change brings are handled, and still no look is due.
    ASSERT_TRUE(QFile::remove(path));
    Child("ApChengeBtn")->move(1, 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(looks->isActive()) << "a look is due while nothing the map shows has changed";
    EXPECT_FALSE(QFile::exists(path));

    Pages(0)->setCurrentIndex(1);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(path); }, 3000));
    QFile map(path);
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    const QByteArray text = map.readAll();
    EXPECT_TRUE(text.contains("\nSpeedButton1 ")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("\nPageControl3.2 "));
    map.close();

    // The mode button's new caption is written, so that a driver sees its click taken.
    const QByteArray fixedLine = "#text ApChengeBtn " + QStringLiteral("固定").toUtf8().toHex();
    Child<QToolButton>("ApChengeBtn")->setText(QStringLiteral("固定"));
    EXPECT_TRUE(WaitFor(
        [&] {
            QFile again(path);
            return again.open(QIODevice::ReadOnly) && again.readAll().contains(fixedLine);
        },
        3000))
        << "no line '" << fixedLine.toStdString() << "' in the map";

    // So is a new hint of the status line, a tooltip, which comes without a repaint.
    const QString hint = QStringLiteral("貼り付けキー Ctrl+Shift+V: 端末");
    const QByteArray hintLine = "#hint StatusBar1Panel " + hint.toUtf8().toHex();
    ASSERT_TRUE(WaitFor([&] { return !looks->isActive(); }, 3000));
    Child<QLabel>("StatusBar1Panel")->setToolTip(hint);
    EXPECT_TRUE(WaitFor(
        [&] {
            QFile again(path);
            return again.open(QIODevice::ReadOnly) && again.readAll().contains(hintLine);
        },
        3000))
        << "no line '" << hintLine.toStdString() << "' in the map";
}

}  // namespace
}  // namespace kazelo
