// What each kind of click hands to the desktop, in every option state that matters, and the
// Watcher's state around it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <set>

#include "app/controls.h"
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

class ClickTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Start();
        ShowEveryPage();
        desktop_.ClearLog();
    }
    // Clicks and returns what reached the clipboard; the Watcher runs again afterwards.
    std::string ClickAndRead(const char* name) {
        Click(name);
        EXPECT_FALSE(form_->Watcher()->Suspended()) << name;
        return desktop_.ClipboardBytes();
    }
    void SetOutputForm(bool shiftJis) {
        (shiftJis ? form_->RButtonMtab1a : form_->RButtonMtab1b)->setChecked(true);
    }
};

TEST_F(ClickTest, PictogramInBothOutputForms) {
    SetOutputForm(true);
    EXPECT_EQ(ClickAndRead("BitBtn1"), Bytes({0xF8, 0x9F}));
    EXPECT_EQ(ClickAndRead("BitBtn125"), Bytes({0xF9, 0x87}));
    SetOutputForm(false);
    EXPECT_FALSE(form_->RButtonMtab1a->isChecked());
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

TEST_F(ClickTest, SymbolIsItsCaptionWhateverTheOptions) {
    const std::pair<const char*, std::string> symbols[] = {
        {"SpeedButton1", Bytes({0x81, 0x41})},
    };
    for (bool shiftJis : {true, false}) {
        for (bool tagDoc : {true, false}) {
            SetOutputForm(shiftJis);
            form_->CheckBox1->setChecked(tagDoc);
            for (const auto& [name, bytes] : symbols) EXPECT_EQ(ClickAndRead(name), bytes);
        }
    }
    // Bytes that mean something elsewhere arrive unchanged: trail 5C, trail 7E, lead 87.
    for (QToolButton* b : form_->findChildren<QToolButton*>()) {
        const QByteArray caption = b->property("Caption").toByteArray();
        if (caption.isEmpty()) continue;
        if (caption.at(1) == '\x5C' || caption.at(1) == '\x7E' || caption.at(0) == '\x87') {
            b->click();
            desktop_.RunTimers(3000);
            EXPECT_EQ(desktop_.ClipboardBytes(), caption.toStdString())
                << b->objectName().toStdString();
            EXPECT_EQ(b->text().toStdString(), Cp932ToUtf8(caption.toStdString()));
        }
    }
}

TEST_F(ClickTest, TagInPlainAndAnnotatedForm) {
    form_->CheckBox1->setChecked(false);
    EXPECT_EQ(ClickAndRead("BitBtn169"), "<!--  -->\r\n");
    EXPECT_EQ(ClickAndRead("Button1"), "<FONT SIZE=\"7\"></FONT>\r\n");
    form_->CheckBox1->setChecked(true);
    EXPECT_EQ(ClickAndRead("BitBtn169"), Utf8ToCp932("<!-- コメント -->\r\n"));
}

// The access-key links carry the key label that easy focus and the output form choose; every
// combination gives another text, so a handler that ignores one of them is caught.
TEST_F(ClickTest, AccessKeyFollowsEasyFocusAndOutputForm) {
    std::set<std::string> seen;
    for (int easy : {0, 1}) {
        if (form_->EasyFocus != easy) Click("SpeedButton344");
        ASSERT_EQ(form_->EasyFocus, easy);
        for (bool shiftJis : {true, false}) {
            for (int form : {0, 1}) {
                SetOutputForm(shiftJis);
                form_->CheckBox1->setChecked(form == 1);
                const std::string text = ClickAndRead("BitBtn199");
                EXPECT_EQ(text,
                          ComposeTagText(49, form, easy,
                                         shiftJis ? OutputForm::ShiftJis : OutputForm::Numeric));
                seen.insert(text);
            }
        }
    }
    EXPECT_GE(seen.size(), 5u);  // off: same in both output forms; on: four different texts
    // The key "#" with easy focus on: the label "＃" itself.
    EXPECT_EQ(ClickAndRead("BitBtn225"), ComposeTagText(60, 1, 1, OutputForm::Numeric));
}

TEST_F(ClickTest, NewPageTakesTheBoxesColours) {
    form_->CheckBox1->setChecked(false);
    const std::string plain = ClickAndRead("BitBtn167");
    EXPECT_EQ(plain.size(), 156u);
    EXPECT_NE(plain.find("<BODY BGCOLOR=\"WHITE\" TEXT=\"BLACK\" LINK=\"RED\">\r\n"),
              std::string::npos);
    // A box without a selection repeats the name looked up before it.
    form_->ApplyColor(0, 3);
    form_->ApplyColor(1, -1);
    form_->ApplyColor(2, 12);
    EXPECT_NE(
        ClickAndRead("BitBtn167").find("<BODY BGCOLOR=\"OLIVE\" TEXT=\"OLIVE\" LINK=\"BLUE\">"),
        std::string::npos);
    form_->CheckBox1->setChecked(true);
    form_->ApplyColor(0, 15);
    form_->ApplyColor(1, 0);
    form_->ApplyColor(2, 9);
    EXPECT_EQ(ClickAndRead("BitBtn167").size(), 233u);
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
    Click("ApChengeBtn");
    EXPECT_EQ(form_->ApChengeBtn->text(), QStringLiteral("固定"));
    EXPECT_EQ(FixedTarget.load(), 1);
    EXPECT_FALSE(form_->Watcher()->Suspended());
    form_->PostFallBackToAuto();
    EXPECT_EQ(form_->ApChengeBtn->text(), QStringLiteral("固定"));  // queued, not yet run
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->ApChengeBtn->text(), QStringLiteral("自動"));
    EXPECT_EQ(FixedTarget.load(), 0);
    Click("ApChengeBtn");
    Click("ApChengeBtn");
    EXPECT_EQ(form_->ApChengeBtn->text(), QStringLiteral("自動"));
    EXPECT_EQ(FixedTarget.load(), 0);
}

// The Watcher's title of another window reaches the status line, shown from its CP932 bytes.
TEST_F(ClickTest, StatusLineShowsTheTargetTitle) {
    const WindowId editor = desktop_.AddWindow(Utf8ToCp932("メモ帳 - a.txt"));
    desktop_.SetForeground(editor);
    for (int i = 0; i < 100 && form_->StatusText().isEmpty(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_EQ(form_->StatusText(), QStringLiteral("メモ帳 - a.txt"));
    EXPECT_EQ(TargetWindow.load(), editor);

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
    EXPECT_EQ(form_->Label1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form_->Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(form_->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QComboBox* background = form_->ComboBoxes[0];
    background->setCurrentIndex(4);
    emit background->activated(4);
    EXPECT_EQ(form_->Label1->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(form_->Label2->palette().color(QPalette::Window), QColor(0, 0, 128));
    QComboBox* link = form_->ComboBoxes[2];
    link->setCurrentIndex(10);
    emit link->activated(10);
    EXPECT_EQ(form_->Label2->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(form_->Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A selection made by the program alone recolours nothing.
    form_->ComboBoxes[1]->setCurrentIndex(9);
    EXPECT_EQ(form_->Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
}

}  // namespace
}  // namespace kazelo
