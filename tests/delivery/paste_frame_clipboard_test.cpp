// The paste frame and what it does with the clipboard and the chord beyond the text: terminals
// recognised by their process, and the clipboard's former content put back on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "delivery/paste_frame.h"
#include "paste_frame_fixture.h"

namespace kazelo {
namespace {

using testing::PasteFrameTest;

constexpr char kClipboardError[] = "クリップボードを開くことができません";

// A program whose process holds a pseudo-terminal gets Ctrl+Shift+V with PRIMARY offered,
// whatever its name; the status line's hint says how the chord was chosen. A terminal whose
// process cannot be seen (another user's) is left to the table; the user's rule wins over the
// process, and so do the table's exceptions.
TEST_F(PasteFrameTest, TerminalsKnownByTheirProcess) {
    view_->AddRule("myterm = Ctrl+V");
    struct Case {
        std::vector<std::string> identity;
        ProcessKind process;
        PasteChord pastesWith;          // what the program really pastes with
        std::vector<std::string> keys;  // what Kazelo sends
        bool primary;
        std::string status;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {{"sakura", "Sakura"},
         ProcessKind::Terminal,
         PasteChord::CtrlShiftV,
         {"Control", "Shift", "V"},
         true,
         "term (Ctrl+Shift+V)",
         "貼り付けキー Ctrl+Shift+V: 端末"},
        {{"xfce4-terminal", "Xfce4-terminal"},
         ProcessKind::Unknown,
         PasteChord::CtrlShiftV,
         {"Control", "Shift", "V"},
         false,
         "term (Ctrl+Shift+V)",
         "貼り付けキー Ctrl+Shift+V: 組み込みの表"},
        {{"myterm", "Myterm"},
         ProcessKind::Terminal,
         PasteChord::CtrlV,
         {"Control", "V"},
         false,
         "term",
         "貼り付けキー Ctrl+V: 設定ファイルの規則"},
        {{"emacs", "Emacs"},
         ProcessKind::Terminal,
         PasteChord::CtrlY,
         {"Control", "Y"},
         false,
         "term (Ctrl+Y)",
         "貼り付けキー Ctrl+Y: 組み込みの表"},
        {{"featherpad", "FeatherPad"},
         ProcessKind::NotTerminal,
         PasteChord::CtrlV,
         {"Control", "V"},
         false,
         "term",
         ""},
    };
    std::uint32_t pid = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity[0]);
        const WindowId window = desktop_.AddWindow("term");
        desktop_.SetProgram(window, c.identity, c.pastesWith);
        desktop_.SetProcess(window, ++pid);
        SetProcessKind(pid, c.process);
        view_->Clear();
        desktop_.SetForeground(window);
        pacer_.RunCycle();
        ASSERT_EQ(watcher_->Target().window, window);
        EXPECT_EQ(view_->StatusTexts(), std::vector<std::string>{c.status});
        EXPECT_EQ(view_->StatusHints(), std::vector<std::string>{c.hint});
        desktop_.SetForeground(own_);
        desktop_.ClearLog();

        Click("\xf8\x9f");
        desktop_.RunTimers(2000);
        EXPECT_EQ(Calls(), DeliveryCalls(window, "f89f", c.keys, c.primary));
    }
    EXPECT_TRUE(report_.errors.empty());
}

// What another program left on the clipboard: a text and an image.
const FakeDesktop::Formats kUsersClipboard = {
    {"text", "user's text"},
    {"image/png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, '\x7f')},
};

// By default the clipboard keeps Kazelo's text after the paste, as it always did.
TEST_F(PasteFrameTest, ClipboardKeepsKazelosTextByDefault) {
    desktop_.OfferClipboard(kUsersClipboard);
    Click("\xf8\x9f");
    desktop_.RunTimers(2000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"\xf8\x9f"});
    EXPECT_EQ(desktop_.ClipboardFormats(), (FakeDesktop::Formats{{"text", "\xf8\x9f"}}));
    EXPECT_EQ(Count("clipboard keep"), 0);
}

// On request, every format the clipboard held before the click is back once the target has
// read the text and asked nothing more for the settle time, not before: a target that asks
// again while it pastes must still find Kazelo's text.
TEST_F(PasteFrameTest, ClipboardPutBackOnceTheTargetIsDone) {
    frame_->SetRestoreClipboard(true);
    desktop_.OfferClipboard(kUsersClipboard);
    Click("\xf8\x9f");
    const PasteTiming timing;
    desktop_.RunTimers(timing.poll + timing.hold / 2);  // the keys held: the target has read
    ASSERT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"\xf8\x9f"});
    for (int i = 0; i < 5; ++i) {
        desktop_.AskClipboard();
        desktop_.RunTimers(timing.settle / 2);
        EXPECT_EQ(desktop_.ClipboardBytes(), "\xf8\x9f") << "put back while the target asks";
    }
    desktop_.RunTimers(timing.settle + timing.poll);
    EXPECT_FALSE(frame_->Busy());
    EXPECT_EQ(desktop_.ClipboardFormats(), kUsersClipboard);
    const auto calls = Calls();
    EXPECT_EQ(calls.front(), "clipboard keep");
    EXPECT_EQ(calls.back(), "clipboard restore");
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_TRUE(report_.notes.empty());

    // The next click keeps what is there now (the restored content) and puts it back again.
    Click("<BR>");
    desktop_.RunTimers(2000);
    EXPECT_EQ(desktop_.Pasted(editor_).back(), "<BR>");
    EXPECT_EQ(desktop_.ClipboardFormats(), kUsersClipboard);
}

// A delivery that fails leaves Kazelo's text on the clipboard for a paste by hand (or, when
// another program took the clipboard, that program's text): the former content is not put
// back.
TEST_F(PasteFrameTest, FailedDeliveryLeavesKazelosText) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string clipboard;  // the clipboard's text afterwards
    };
    const std::vector<Case> cases = {
        {"no focus", [&] { desktop_.SetActivationDelay(editor_, -1); }, "\xf8\x9f"},
        {"never read", [&] { desktop_.SetStopped(editor_, true); }, "\xf8\x9f"},
        {"no target",
         [&] {
             // The target loses its title: the Watcher drops it, Kazelo's own window stands in.
             desktop_.SetTitle(editor_, "");
             pacer_.RunCycle();
             ASSERT_EQ(watcher_->Target().window, own_);
         },
         "\xf8\x9f"},
        {"taken before the paste", [&] { desktop_.SetActivationDelay(editor_, 50); }, "thief"},
        {"keys dropped (last: it stays)", [&] { desktop_.SetKeysBlocked(editor_); }, "\xf8\x9f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart({});
        frame_->SetRestoreClipboard(true);
        desktop_.SetForeground(own_);
        desktop_.OfferClipboard(kUsersClipboard);
        c.arrange();
        desktop_.ClearLog();
        Click("\xf8\x9f");
        if (c.clipboard == "thief") {
            desktop_.RunTimers(10);
            desktop_.StealClipboard("thief");
        }
        desktop_.RunTimers(3000);
        EXPECT_FALSE(frame_->Busy());
        EXPECT_EQ(desktop_.ClipboardFormats(), (FakeDesktop::Formats{{"text", c.clipboard}}));
        EXPECT_EQ(Count("clipboard keep"), 1);
        EXPECT_EQ(Count("clipboard restore"), 0);
        EXPECT_EQ(Count("clipboard forget"), 1);
        // Undone for the next case.
        desktop_.SetActivationDelay(editor_, 0);
        desktop_.SetStopped(editor_, false);
        desktop_.SetTitle(editor_, "editor");
        desktop_.SetForeground(editor_);
        pacer_.RunCycle();
        ASSERT_EQ(watcher_->Target().window, editor_);
        report_.errors.clear();
        report_.notes.clear();
    }
}

// A burst keeps the former content before its first text and puts it back once, after its last
// text has been pasted; every text goes in order meanwhile. What the user copies during a burst
// is what the burst puts back, not the older content.
TEST_F(PasteFrameTest, BurstRestoresOnceAfterItsLastText) {
    frame_->SetRestoreClipboard(true);
    desktop_.OfferClipboard(kUsersClipboard);
    const std::vector<std::string> texts = {"a", "b", "c", "d"};
    for (const auto& text : texts) Click(text);
    desktop_.RunTimers(5000);
    EXPECT_EQ(desktop_.Pasted(editor_), texts);
    EXPECT_EQ(Count("clipboard keep"), 1);
    EXPECT_EQ(Count("clipboard restore"), 1);
    const auto calls = Calls();
    EXPECT_EQ(calls.back(), "clipboard restore");
    EXPECT_EQ(calls.front(), "clipboard keep");
    EXPECT_EQ(desktop_.ClipboardFormats(), kUsersClipboard);

    desktop_.ClearLog();
    Click("e");
    Click("f");
    desktop_.RunTimers(50);  // "e" pasted; the user copies something meanwhile
    ASSERT_EQ(desktop_.Pasted(editor_).back(), "e");
    desktop_.StealClipboard("copied");
    desktop_.RunTimers(5000);
    EXPECT_EQ(desktop_.Pasted(editor_).back(), "f");
    EXPECT_EQ(Count("clipboard keep"), 2);
    EXPECT_EQ(Count("clipboard restore"), 1);
    EXPECT_EQ(desktop_.ClipboardFormats(), (FakeDesktop::Formats{{"text", "copied"}}));
}

// Where putting the former content back takes the focus (GNOME sets the clipboard only from the
// program with the focus), the target is asked back before the delivery ends, the Watcher
// paused until then, so that the user goes on typing where the text went.
TEST_F(PasteFrameTest, RestoreThatTakesTheFocusGivesItBack) {
    frame_->SetRestoreClipboard(true);
    desktop_.RestoreTakesFocus(own_);
    desktop_.OfferClipboard(kUsersClipboard);
    Click("\xf8\x9f");
    desktop_.RunTimers(1000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"\xf8\x9f"});
    EXPECT_EQ(desktop_.ClipboardFormats(), kUsersClipboard);
    EXPECT_FALSE(frame_->Busy());
    EXPECT_FALSE(watcher_->Suspended());
    const auto calls = Calls();
    const auto restore = std::find(calls.begin(), calls.end(), "clipboard restore");
    ASSERT_NE(restore, calls.end());
    const std::string activate = "activate " + std::to_string(editor_) + " " + std::to_string(own_);
    EXPECT_NE(std::find(restore, calls.end(), activate), calls.end())
        << "the target was not asked back";
    EXPECT_EQ(calls.back(), "release");

    // A target that does not come back within the bound ends the delivery all the same.
    desktop_.SetForeground(own_);
    desktop_.SetActivationDelay(editor_, 0);
    Click("a");
    desktop_.RunTimers(120);  // pasted, waiting for the settle
    desktop_.SetActivationDelay(editor_, -1);
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_).back(), "a");
    EXPECT_FALSE(frame_->Busy());
    EXPECT_FALSE(watcher_->Suspended());
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_TRUE(report_.notes.empty());
}

// Nothing to keep: an empty clipboard, or one larger than the bound, stays replaced by
// Kazelo's text, and nothing is put back.
TEST_F(PasteFrameTest, NothingKeptNothingPutBack) {
    frame_->SetRestoreClipboard(true);
    for (const FakeDesktop::Formats& before :
         {FakeDesktop::Formats{},
          FakeDesktop::Formats{{"image/png", std::string(kKeptClipboardBytes + 1, 'x')}}}) {
        desktop_.OfferClipboard(before);
        desktop_.ClearLog();
        Click("\xf8\x9f");
        desktop_.RunTimers(2000);
        EXPECT_EQ(desktop_.ClipboardFormats(), (FakeDesktop::Formats{{"text", "\xf8\x9f"}}));
        EXPECT_EQ(Count("clipboard keep"), 1);
        EXPECT_EQ(Count("clipboard restore"), 0);
    }
}

// Under XWayland the X server learns of PRIMARY from the compositor some time after Kazelo
// offered it, and xterm's Shift+Insert before that pastes nothing: the keys wait until it has
// reached its readers, for the bound at most. Where it never shows as reached (a window system
// that does not pass it on), the keys stop waiting after two deliveries.
TEST_F(PasteFrameTest, ShiftInsertWaitsForPrimaryToReachItsReaders) {
    struct Case {
        const char* what;
        int lagMs;
        std::string pasted;        // by each of three clicks
        std::vector<bool> waited;  // whether each click's keys waited the lag or the bound
    };
    const std::vector<Case> cases = {
        {"reached after 200 ms", 200, "\xf8\x9f", {true, true, true}},
        {"never reached", -1, "", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(PasteTiming{});
        desktop_.SetPrimaryLag(c.lagMs);
        const WindowId xterm = desktop_.AddWindow(c.what);
        desktop_.SetProgram(xterm, {"xterm", "XTerm"}, PasteChord::ShiftInsert);
        ASSERT_TRUE(MakeTarget(xterm));
        const int bound = PasteTiming{}.primaryBound;
        const int wait = c.lagMs > 0 ? c.lagMs : bound;
        for (bool waited : c.waited) {
            desktop_.SetForeground(own_);
            Click("\xf8\x9f");
            int keysAt = -1;
            for (int now = 0; now < 3000 && frame_->Busy(); ++now) {
                desktop_.RunTimers(1);
                if (keysAt < 0 && !desktop_.KeysDown().empty()) keysAt = now;
            }
            ASSERT_FALSE(frame_->Busy());
            EXPECT_EQ(desktop_.Pasted(xterm).back(), c.pasted);
            if (waited) {
                EXPECT_GE(keysAt, wait);
                EXPECT_LT(keysAt, wait + 100);
            } else {
                EXPECT_LT(keysAt, 100);
            }
        }
    }
}

}  // namespace
}  // namespace kazelo
