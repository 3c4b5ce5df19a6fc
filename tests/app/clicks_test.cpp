// What each kind of click hands to the desktop, in every option state that matters, and the
// Watcher's state around it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <optional>

#include "app/tag_and_glyph.h"
#include "tests/app/window_fixture.h"
#include "texts/cp932.h"
#include "texts/tag_texts.h"

namespace kazelo {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// The calls one delivery makes, after the clipboard write.
std::vector<std::string> DeliveryCalls(const FakeDesktop& desktop) {
    std::vector<std::string> calls;
    for (const FakeDesktop::Call& call : desktop.Log())
        if (call.what != "foreground" && call.what.rfind("title", 0) != 0)
            calls.push_back(call.what.rfind("activate", 0) == 0 ? "activate" : call.what);
    return calls;
}

class ClickTest : public ShownWindowTest {
  protected:
    // Clicks and returns what reached the clipboard; the Watcher runs again afterwards.
    std::string ClickAndRead(const char* name) {
        Click(name);
        EXPECT_FALSE(form_->Watcher()->Suspended()) << name;
        return desktop_.ClipboardBytes();
    }
    void SetOutputForm(bool shiftJis) {
        Child<QRadioButton>(shiftJis ? "RButtonMtab1a" : "RButtonMtab1b")->setChecked(true);
    }
};

TEST_F(ClickTest, PictogramInBothOutputForms) {
    SetOutputForm(true);
    EXPECT_EQ(ClickAndRead("BitBtn1"), Bytes({0xF8, 0x9F}));
    EXPECT_EQ(ClickAndRead("BitBtn125"), Bytes({0xF9, 0x87}));
    SetOutputForm(false);
    EXPECT_FALSE(Child<QRadioButton>("RButtonMtab1a")->isChecked());
    EXPECT_EQ(ClickAndRead("BitBtn1"), "&#63647;");
    EXPECT_EQ(ClickAndRead("BitBtn134"), "&#63888;");
}

TEST_F(ClickTest, OneClickIsOneDeliveryInOrder) {
    ClickAndRead("BitBtn1");
    const std::vector<std::string> expected = {
        "clipboard f89f", "activate",       "modifiers release", "key Control down", "key V down",
        "key V up",       "key Control up", "modifiers restore", "release"};
    EXPECT_EQ(DeliveryCalls(desktop_), expected);
    // The paste names Kazelo's own window as the one it comes from.
    const std::string own = std::to_string(form_->OwnWindow());
    bool found = false;
    for (const FakeDesktop::Call& call : desktop_.Log())
        if (call.what.rfind("activate", 0) == 0) {
            found = true;
            EXPECT_EQ(call.what.substr(call.what.rfind(' ') + 1), own);
        }
    EXPECT_TRUE(found);
}

// A symbol button inserts its caption's two bytes whatever the options, and shows them as the
// code page 932 character (not as the Shift_JIS one where the two differ: ―, ～, ＼, －).
TEST_F(ClickTest, SymbolIsItsCaptionWhateverTheOptions) {
    const struct {
        const char* name;
        std::string bytes;
        const char* text;  // UTF-8
    } symbols[] = {
        {"SpeedButton1", Bytes({0x81, 0x41}), "\u3001"},    // 、
        {"SpeedButton28", Bytes({0x81, 0x5C}), "\u2015"},   // ―, trail byte 5C
        {"SpeedButton31", Bytes({0x81, 0x5F}), "\uFF3C"},   // ＼
        {"SpeedButton32", Bytes({0x81, 0x60}), "\uFF5E"},   // ～
        {"SpeedButton60", Bytes({0x81, 0x7C}), "\uFF0D"},   // －
        {"SpeedButton62", Bytes({0x81, 0x7E}), "\u00D7"},   // ×, trail byte 7E
        {"SpeedButton223", Bytes({0x84, 0x5C}), "\u042B"},  // Ы
        {"SpeedButton260", Bytes({0x87, 0x40}), "\u2460"},  // ①, lead byte 87
        {"SpeedButton316", Bytes({0x87, 0x7E}), "\u337B"},  // ㍻, lead 87 and trail 7E
    };
    for (const auto& s : symbols) {
        EXPECT_EQ(Child<QToolButton>(s.name)->text(), QString::fromUtf8(s.text)) << s.name;
    }
    for (bool shiftJis : {true, false}) {
        for (bool tagDoc : {true, false}) {
            SCOPED_TRACE(std::string(shiftJis ? "Shift-JIS" : "numeric") +
                         (tagDoc ? ", annotated" : ", plain"));
            SetOutputForm(shiftJis);
            Child<QCheckBox>("CheckBox1")->setChecked(tagDoc);
            for (const auto& s : symbols) EXPECT_EQ(ClickAndRead(s.name), s.bytes) << s.name;
        }
    }
    // Every caption with a byte that means something elsewhere (trail 5C or 7E, lead 87) arrives
    // unchanged.
    int checked = 0;
    for (QToolButton* b : form_->findChildren<QToolButton*>()) {
        const QByteArray caption = b->property("Caption").toByteArray();
        if (caption.size() != 2) continue;
        if (caption.at(1) == '\x5C' || caption.at(1) == '\x7E' || caption.at(0) == '\x87') {
            ++checked;
            b->click();
            desktop_.RunTimers(3000);
            EXPECT_EQ(desktop_.ClipboardBytes(), caption.toStdString())
                << b->objectName().toStdString();
        }
    }
    // ―, × and Ы, and the 74 with lead byte 87 on the third page.
    EXPECT_EQ(checked, 77) << "symbol buttons with such bytes";
}

TEST_F(ClickTest, TagInPlainAndAnnotatedForm) {
    Child<QCheckBox>("CheckBox1")->setChecked(false);
    EXPECT_EQ(ClickAndRead("BitBtn169"), "<!--  -->\r\n");
    EXPECT_EQ(ClickAndRead("Button1"), "<FONT SIZE=\"7\"></FONT>\r\n");
    Child<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_EQ(ClickAndRead("BitBtn169"), Utf8ToCp932("<!-- コメント -->\r\n"));
}

// The access-key links carry the key label that easy focus and the output form choose; every
// combination gives its own text, so a handler that ignores one of them is caught.
TEST_F(ClickTest, AccessKeyFollowsEasyFocusAndOutputForm) {
    const std::string annotatedOpening =
        Utf8ToCp932("<!-- ボタン1を押してリンク -->\r\n<A HREF=\"URL・画像\" ACCESSKEY=\"1\">");
    const std::string plainOpening = "<A HREF=\"\" ACCESSKEY=\"1\">";
    const std::string placeholder = Utf8ToCp932("文字");
    const struct {
        int easy;
        bool shiftJis;
        int form;
        std::string text;
    } cases[] = {
        {0, true, 0, plainOpening + "1.</A><BR>\r\n"},
        {0, true, 1, annotatedOpening + "1." + placeholder + "</A><BR>\r\n"},
        {0, false, 0, plainOpening + "1.</A><BR>\r\n"},
        {0, false, 1, annotatedOpening + "1." + placeholder + "</A><BR>\r\n"},
        // The digit pictogram F987 as its bytes, or as its number.
        {1, true, 0, plainOpening + "\xF9\x87</A><BR>\r\n"},
        {1, true, 1, annotatedOpening + "\xF9\x87" + placeholder + "</A><BR>\r\n"},
        {1, false, 0, plainOpening + "&#63879;</A><BR>\r\n"},
        {1, false, 1, annotatedOpening + "&#63879;" + placeholder + "</A><BR>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.easy) + (c.shiftJis ? " Shift-JIS " : " numeric ") +
                     std::to_string(c.form));
        if (EasyFocus() != c.easy) Click("SpeedButton344");
        ASSERT_EQ(EasyFocus(), c.easy);
        SetOutputForm(c.shiftJis);
        Child<QCheckBox>("CheckBox1")->setChecked(c.form == 1);
        EXPECT_EQ(ClickAndRead("BitBtn199"), c.text);
    }
    // The key "#" with easy focus on: the full-width "＃" itself, in either output form.
    EXPECT_EQ(ClickAndRead("BitBtn225"),
              Utf8ToCp932("<!-- ボタン#を押してリンク -->\r\n<A HREF=\"URL・画像\" "
                          "ACCESSKEY=\"#\">＃文字</A><BR>\r\n"));
}

// The new page's BODY takes the three boxes' colours, in the order background, text, link; a
// box without a selection repeats the name looked up before it.
TEST_F(ClickTest, NewPageTakesTheBoxesColours) {
    const std::string plainHead = "<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n";
    const std::string annotatedHead = Utf8ToCp932(
        "<HTML><HEAD>\r\n<TITLE>ここへタイトルを記入</TITLE></HEAD>\r\n"
        "<!-- BGCOLOR:背景の色 TEXT:文字色 LINK:リンク文字色 -->\r\n");
    const std::string rest = Utf8ToCp932(
        "<!-- 本文ここから -->\r\n\r\n\r\n\r\n\r\n\r\n<!-- 本文ここまで -->\r\n"
        "</BODY></HTML>");
    const struct {
        const char* name;
        bool annotated;
        std::optional<std::array<int, 3>> boxes;  // none: as the start-up left them
        std::string text;
    } cases[] = {
        {"start-up colours", false, std::nullopt,
         plainHead + "<BODY BGCOLOR=\"WHITE\" TEXT=\"BLACK\" LINK=\"RED\">\r\n" + rest},
        {"text box empty", false, std::array{3, -1, 12},
         plainHead + "<BODY BGCOLOR=\"OLIVE\" TEXT=\"OLIVE\" LINK=\"BLUE\">\r\n" + rest},
        {"annotated", true, std::array{15, 0, 9},
         annotatedHead + "<BODY BGCOLOR=\"WHITE\" TEXT=\"BLACK\" LINK=\"RED\">\r\n" + rest},
        {"every box set", true, std::array{4, 14, 13},
         annotatedHead + "<BODY BGCOLOR=\"NAVY\" TEXT=\"AQUA\" LINK=\"FUCHSIA\">\r\n" + rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Child<QCheckBox>("CheckBox1")->setChecked(c.annotated);
        if (c.boxes) {
            for (int i = 0; i < 3; ++i) form_->ApplyColor(i, (*c.boxes)[i]);
        }
        EXPECT_EQ(ClickAndRead("BitBtn167"), c.text);
    }
}

TEST_F(ClickTest, BusyClipboardShowsTheErrorAndTheProgramGoesOn) {
    desktop_.SetClipboardBusy(true);
    Click("BitBtn1");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QStringLiteral("クリップボードを開くことができません"));
    EXPECT_FALSE(form_->Watcher()->Suspended());
    for (const std::string& call : DeliveryCalls(desktop_))
        EXPECT_EQ(call.rfind("key", 0), std::string::npos);
    desktop_.SetClipboardBusy(false);
    EXPECT_EQ(ClickAndRead("SpeedButton1"), Bytes({0x81, 0x41}));
    EXPECT_EQ(errors_.size(), 1);
}

TEST_F(ClickTest, ModeButtonSwitchesAndFallsBack) {
    using Mode = THdlkansiThread::Mode;
    auto* button = Child<QToolButton>("ApChengeBtn");
    Click("ApChengeBtn");
    EXPECT_EQ(button->text(), QStringLiteral("固定"));
    EXPECT_EQ(form_->Watcher()->CurrentMode(), Mode::Fixed);
    EXPECT_FALSE(form_->Watcher()->Suspended());
    form_->PostFallBackToAuto();
    EXPECT_EQ(button->text(), QStringLiteral("固定"));  // queued, not yet run
    QCoreApplication::processEvents();
    EXPECT_EQ(button->text(), QStringLiteral("自動"));
    EXPECT_EQ(form_->Watcher()->CurrentMode(), Mode::Auto);
    Click("ApChengeBtn");
    Click("ApChengeBtn");
    EXPECT_EQ(button->text(), QStringLiteral("自動"));
    EXPECT_EQ(form_->Watcher()->CurrentMode(), Mode::Auto);
}

// The Watcher's title of another window reaches the status line, shown from its CP932 bytes.
TEST_F(ClickTest, StatusLineShowsTheTargetTitle) {
    const WindowId editor = desktop_.AddWindow(Utf8ToCp932("メモ帳 - a.txt"));
    desktop_.SetForeground(editor);
    for (int i = 0; i < 100 && form_->StatusText().isEmpty(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_EQ(form_->StatusText(), QStringLiteral("メモ帳 - a.txt"));
    EXPECT_EQ(form_->Watcher()->Target().window, editor);

    // A delivery that cannot reach the target says so in the status line; the next one that
    // works shows the target again, with no change of target in between.
    desktop_.SetForeground(form_->OwnWindow());  // as the click on Kazelo does
    desktop_.SetActivationDelay(editor, -1);
    Click("BitBtn1");
    EXPECT_EQ(form_->StatusText(), QString::fromUtf8(kNoFocusNote));
    desktop_.SetActivationDelay(editor, 0);
    Click("BitBtn1");
    EXPECT_EQ(form_->StatusText(), QStringLiteral("メモ帳 - a.txt"));
    EXPECT_EQ(desktop_.Pasted(editor), std::vector<std::string>{Bytes({0xF8, 0x9F})});
}

TEST_F(ClickTest, PreviewsFollowTheUsersChoice) {
    // Start-up colouring from the defaults: white ground, black text, red link.
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(Child<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QComboBox* background = ColourBox(0);
    background->setCurrentIndex(4);
    emit background->activated(4);
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(Child<QLabel>("Label2")->palette().color(QPalette::Window), QColor(0, 0, 128));
    QComboBox* link = ColourBox(2);
    link->setCurrentIndex(10);
    emit link->activated(10);
    EXPECT_EQ(Child<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A selection made by the program alone recolours nothing.
    ColourBox(1)->setCurrentIndex(9);
    EXPECT_EQ(Child<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
}

}  // namespace
}  // namespace kazelo
