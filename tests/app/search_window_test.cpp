// The search window on the offscreen platform with the recording fake desktop: how it opens,
// its keys, what it inserts (through the palette's own delivery), the recent entries and
// favourites, and what a screen reader reads.
#include "app/search_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "tests/app/window_fixture.h"
#include "texts/cp932.h"

namespace kazelo {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// The calls of the deliveries in the log: the clipboard's text, activations and keys.
std::vector<std::string> DeliveryCalls(const FakeDesktop& desktop) {
    std::vector<std::string> calls;
    for (const FakeDesktop::Call& call : desktop.Log())
        if (call.what != "foreground" && call.what.rfind("title", 0) != 0)
            calls.push_back(call.what);
    return calls;
}

class SearchWindowTest : public ShownWindowTest {
  protected:
    void SetUp() override {
        ShownWindowTest::SetUp();
        editor_ = desktop_.AddWindow("editor");
        desktop_.SetForeground(editor_);
        for (int i = 0; i < 200 && form_->Watcher()->Target().window != editor_; ++i)
            QTest::qWait(10);
        ASSERT_EQ(form_->Watcher()->Target().window, editor_);
        desktop_.ClearLog();
    }

    // Ctrl+F on the palette; the window, shown with its field focused.
    SearchWindow* OpenWithCtrlF() {
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier);
        SearchWindow* window = form_->Search();
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(QApplication::focusWidget(), window->Field());
        return window;
    }

    QLineEdit* Field() { return form_->Search()->Field(); }
    // ASCII as keys; anything else as an input method commits it (QTest has no keys for it).
    void Type(const QString& text) {
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(Field(), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(Field(), &commit);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Field(), key, mods);
    }
    // The names of the entries listed now, in order.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (const SearchEntry* entry : form_->Search()->Listed()) names.push_back(entry->name);
        return names;
    }
    std::string SelectedName() {
        const int row = form_->Search()->Results()->currentRow();
        if (row < 0) return {};
        return form_->Search()->Listed().at(static_cast<std::size_t>(row))->name;
    }

    WindowId editor_ = 0;
};

// Enter inserts the best match into the target as a click on its button does (the same calls
// in the same order) and closes the window; the Watcher holds the target meanwhile.
TEST_F(SearchWindowTest, TypingAndEnterInsertLikeAClick) {
    Click("BitBtn1");
    const std::vector<std::string> byClick = DeliveryCalls(desktop_);
    desktop_.ClearLog();

    SearchWindow* window = OpenWithCtrlF();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(form_->Watcher()->Suspended());
    Type(QStringLiteral("hare"));
    EXPECT_EQ(SelectedName(), "晴れ");
    Key(Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    desktop_.RunTimers(3000);
    EXPECT_EQ(DeliveryCalls(desktop_), byClick);
    EXPECT_EQ(desktop_.Pasted(editor_),
              (std::vector<std::string>{Bytes({0xF8, 0x9F}), Bytes({0xF8, 0x9F})}));
    EXPECT_FALSE(form_->Watcher()->Suspended());
    EXPECT_TRUE(errors_.isEmpty());
}

// What the list shows and inserts follows the palette's options at the moment.
TEST_F(SearchWindowTest, InsertsInTheCurrentOutputForm) {
    Child<QRadioButton>("RButtonMtab1b")->setChecked(true);  // &#63xxx;
    OpenWithCtrlF();
    Type(QStringLiteral("台風"));
    const QListWidgetItem* row = form_->Search()->Results()->item(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->text().contains(QStringLiteral("&#63652;"))) << row->text().toStdString();
    Key(Qt::Key_Enter);  // the keypad's Enter too
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.ClipboardBytes(), "&#63652;");

    EmojiAction()->setChecked(true);
    form_->OpenSearch();
    Field()->clear();
    Type(QStringLiteral("CYCLONE"));
    Key(Qt::Key_Return);
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.ClipboardBytes(), "\U0001F300");
    EXPECT_TRUE(desktop_.ClipboardIsUtf8());

    Child<QCheckBox>("CheckBox1")->setChecked(false);
    form_->OpenSearch();
    Field()->clear();
    Type(QStringLiteral("改行"));
    Key(Qt::Key_Return);
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.ClipboardBytes(), "<BR>");
}

// A key typed on the palette opens the search with it; Japanese text committed by an input
// method arrives the same way, as the field's text.
TEST_F(SearchWindowTest, PrintableKeyOnThePaletteOpensIt) {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_B);
    ASSERT_NE(form_->Search(), nullptr);
    EXPECT_TRUE(form_->Search()->isVisible());
    EXPECT_EQ(Field()->text(), QStringLiteral("b"));
    // A key that reaches the palette before the search took the keyboard goes on the end.
    QTest::keyClick(form_.get(), Qt::Key_R);
    EXPECT_EQ(Field()->text(), QStringLiteral("br"));
    EXPECT_EQ(SelectedName(), "改行");

    Field()->clear();
    Type(QStringLiteral("ほし"));  // committed by the input method
    EXPECT_EQ(Field()->text(), QStringLiteral("ほし"));
    EXPECT_EQ(SelectedName(), "黒星");
    // Keys with Ctrl or Alt on the palette are not text.
    form_->Search()->hide();
    QTest::keyClick(form_.get(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(form_->Search()->isVisible());
}

TEST_F(SearchWindowTest, ArrowsPagesAndAltDigits) {
    OpenWithCtrlF();
    Type(QStringLiteral("やじるし"));
    ASSERT_GE(ListedNames().size(), 9u);
    const auto listed = form_->Search()->Listed();
    QListWidget* results = form_->Search()->Results();
    EXPECT_EQ(results->currentRow(), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(results->currentRow(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(results->currentRow(), 1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);  // stays on the first row
    EXPECT_EQ(results->currentRow(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_GT(results->currentRow(), 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(results->currentRow(), 0);
    // Alt+3 inserts the third row, whatever is selected.
    Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_FALSE(form_->Search()->isVisible());
    desktop_.RunTimers(3000);
    const int code = listed[2]->key.id;
    EXPECT_EQ(desktop_.Pasted(editor_).back(), Bytes({code >> 8, code & 0xFF})) << listed[2]->name;
}

// Shift+Enter inserts and keeps the window, which takes the focus back once the delivery is
// over; the second insertion goes to the same target.
TEST_F(SearchWindowTest, ShiftEnterKeepsTheWindowOpen) {
    SearchWindow* window = OpenWithCtrlF();
    Type(QStringLiteral("ほし"));
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
    desktop_.RunTimers(3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->Field(); }));
    EXPECT_TRUE(window->isVisible());
    Key(Qt::Key_Return, Qt::ShiftModifier);
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_),
              (std::vector<std::string>{Bytes({0x81, 0x9A}), Bytes({0x81, 0x9A})}));
    EXPECT_TRUE(form_->Watcher()->Suspended());  // still open
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form_->Watcher()->Suspended());
}

// Esc closes without inserting and hands the focus back to the target.
TEST_F(SearchWindowTest, EscapeGivesTheFocusBack) {
    SearchWindow* window = OpenWithCtrlF();
    Type(QStringLiteral("hare"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    const std::vector<std::string> calls = DeliveryCalls(desktop_);
    const std::string activate =
        "activate " + std::to_string(editor_) + " " + std::to_string(form_->OwnWindow());
    EXPECT_NE(std::find(calls.begin(), calls.end(), activate), calls.end());
    for (const std::string& call : calls) {
        EXPECT_EQ(call.rfind("clipboard", 0), std::string::npos) << call;
        EXPECT_EQ(call.rfind("key", 0), std::string::npos) << call;
    }
    EXPECT_TRUE(desktop_.Pasted(editor_).empty());
    EXPECT_FALSE(form_->Watcher()->Suspended());
}

// An empty field lists the favourites (Ctrl+D), then the entries inserted last, clicks on the
// palette included, most recent first; both are in the settings file at exit.
TEST_F(SearchWindowTest, RecentsAndFavourites) {
    Click("BitBtn6");                                               // 台風
    Click(FindEntry({EntryKind::Symbol, 0x819A})->button.c_str());  // ★
    Click("BitBtn186");                                             // 改行
    Click("BitBtn6");                                               // 台風 again: first, once
    SearchWindow* window = OpenWithCtrlF();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"台風", "改行", "黒星"}));

    Type(QStringLiteral("hare"));
    Key(Qt::Key_D, Qt::ControlModifier);  // pins 晴れ
    EXPECT_EQ(SelectedName(), "晴れ");
    EXPECT_TRUE(form_->Search()->Results()->item(0)->text().contains(QStringLiteral("お気に入り")));
    Field()->clear();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"晴れ", "台風", "改行", "黒星"}));
    // The third row, pinned too, joins the favourites at their end.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"晴れ", "改行", "台風", "黒星"}))
        << "pinning 改行 puts it on top";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    form_->Destroy();
    auto ini = ReadIni(SettingsPath());
    EXPECT_EQ(ini["search"]["recent1"], "pictogram F8A4");
    EXPECT_EQ(ini["search"]["recent2"], "tag 81");
    EXPECT_EQ(ini["search"]["recent3"], "symbol 819A");
    EXPECT_EQ(ini["search"]["favorite1"], "pictogram F89F");
    EXPECT_EQ(ini["search"]["favorite2"], "tag 81");
    EXPECT_EQ(ini["search"].count("favorite3"), 0u);
}

// The lists come back from the settings file at the next start; what names no entry is dropped.
TEST_F(WindowTest, RecentsComeBackFromTheSettingsFile) {
    WriteSettingsText(
        "[SEARCH]\r\nrecent1=symbol 819A\r\nrecent2=pictogram FFFF\r\nrecent3=tag 81\r\n"
        "favorite1=tag 1\r\nfavorite2=nonsense\r\n");
    TForm1& form = Start();
    form.show();
    form.OpenSearch();
    ASSERT_NE(form.Search(), nullptr);
    std::vector<std::string> names;
    for (const SearchEntry* entry : form.Search()->Listed()) names.push_back(entry->name);
    EXPECT_EQ(names, (std::vector<std::string>{"HTML新規作成", "黒星", "改行"}));
}

// A failed delivery says what a click's says, in the same box.
TEST_F(SearchWindowTest, ErrorsAsForAClick) {
    desktop_.SetClipboardBusy(true);
    Click("BitBtn1");
    ASSERT_EQ(errors_.size(), 1);
    OpenWithCtrlF();
    Type(QStringLiteral("hare"));
    Key(Qt::Key_Return);
    desktop_.RunTimers(3000);
    ASSERT_EQ(errors_.size(), 2);
    EXPECT_EQ(errors_[1], errors_[0]);
    EXPECT_EQ(errors_[1], QStringLiteral("クリップボードを開くことができません"));
}

// A screen reader reads the field's name, each row's Japanese name and inserted text, and in
// the field's description the row that Enter would insert.
TEST_F(SearchWindowTest, AccessibleNames) {
    OpenWithCtrlF();
    EXPECT_EQ(Field()->accessibleName(), QStringLiteral("検索"));
    Type(QStringLiteral("hare"));
    const QListWidgetItem* row = form_->Search()->Results()->item(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("晴れ、Shift-JIS F8 9F"));
    EXPECT_EQ(Field()->accessibleDescription(), QStringLiteral("晴れ、Shift-JIS F8 9F"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form_->Search()->Results());
    ASSERT_NE(list, nullptr);
    bool found = false;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        if (child && child->text(QAccessible::Name) == QStringLiteral("晴れ、Shift-JIS F8 9F"))
            found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kazelo
