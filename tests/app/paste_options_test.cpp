// What the window adds to a delivery beyond the text: the status line's hint on how the target's
// paste keys were chosen (a terminal recognised by its process), and the menu item that puts
// the clipboard's former content back after each paste.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "tests/app/window_fixture.h"

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kazelo {
namespace {

class PasteOptionsTest : public ShownWindowTest {
  protected:
    // Waits until the status line shows `text`; false after 2 s.
    bool StatusShows(const QString& text) {
        for (int i = 0; i < 100 && form_->StatusText() != text; ++i) QTest::qWait(20);
        return form_->StatusText() == text;
    }
    QString StatusHint() { return Child<QLabel>("StatusBar1Panel")->toolTip(); }
};

#ifdef __linux__
// A program outside the table whose process holds a pseudo-terminal's master side (this test's
// process, as the real /proc shows it) is a terminal: Ctrl+Shift+V with PRIMARY, and the status
// line's hint says "端末". Another window goes back to Ctrl+V, without a hint.
TEST_F(PasteOptionsTest, TerminalKnownByItsProcessInTheStatusHint) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    const WindowId term = desktop_.AddWindow("sakura");
    desktop_.SetProgram(term, {"sakura", "Sakura"}, PasteChord::CtrlShiftV);
    desktop_.SetProcess(term, static_cast<std::uint32_t>(getpid()));
    desktop_.SetForeground(term);
    ASSERT_TRUE(StatusShows(QStringLiteral("sakura (Ctrl+Shift+V)")))
        << form_->StatusText().toStdString();
    EXPECT_EQ(StatusHint(), QStringLiteral("貼り付けキー Ctrl+Shift+V: 端末"));
    desktop_.SetForeground(form_->OwnWindow());
    desktop_.ClearLog();
    Click("BitBtn1");
    EXPECT_EQ(desktop_.Pasted(term), std::vector<std::string>{"\xf8\x9f"});
    std::vector<std::string> calls;
    for (const auto& call : desktop_.Log()) calls.push_back(call.what);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "primary offer"), calls.end());
    close(master);

    const WindowId editor = desktop_.AddWindow("editor");
    desktop_.SetForeground(editor);
    ASSERT_TRUE(StatusShows(QStringLiteral("editor")));
    EXPECT_EQ(StatusHint(), QString());
}
#endif

// The restoring of the clipboard: an item of the pictograms' context menu, off at first (the
// clipboard keeps Kazelo's text); ticked, the text and the image the clipboard held before a
// click are back after it; kept in the settings file.
TEST_F(PasteOptionsTest, RestoreItemPutsTheClipboardBack) {
    const FakeDesktop::Formats before = {{"text", "user's text"},
                                         {"image/png", std::string("\x89PNG\r\n\x1a\n", 8)}};
    const WindowId editor = desktop_.AddWindow("editor");
    desktop_.SetForeground(editor);
    ASSERT_TRUE(StatusShows(QStringLiteral("editor")));
    desktop_.SetForeground(form_->OwnWindow());

    QAction* item = RestoreAction();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("貼り付けた後、元のクリップボードに戻す"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    desktop_.OfferClipboard(before);
    Click("BitBtn1");
    EXPECT_EQ(desktop_.ClipboardFormats(), (FakeDesktop::Formats{{"text", "\xf8\x9f"}}));

    item->trigger();
    EXPECT_TRUE(form_->CurrentSettings().restoreClipboard);
    desktop_.OfferClipboard(before);
    desktop_.SetForeground(form_->OwnWindow());
    Click("BitBtn1");
    EXPECT_EQ(desktop_.Pasted(editor), (std::vector<std::string>{"\xf8\x9f", "\xf8\x9f"}));
    EXPECT_EQ(desktop_.ClipboardFormats(), before);

    form_->Destroy();
    EXPECT_EQ(ReadIni(SettingsPath())["clipboard"]["restore"], "1");
}

}  // namespace
}  // namespace kazelo
