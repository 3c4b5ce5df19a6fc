#include "delivery/paste_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "delivery/fake/fake_desktop.h"
#include "delivery/input_privilege.h"
#include "paste_frame_fixture.h"

namespace kazelo {
namespace {

using namespace std::chrono_literals;
using testing::Pacer;
using testing::PasteFrameTest;
using testing::RecordingReport;
using testing::RecordingView;

constexpr char kClipboardError[] = "クリップボードを開くことができません";

// The whole road of one click: clipboard, activation, the four keys with the 100 ms hold, the
// release; the Watcher paused from before the composition until the target has read the text.
TEST_F(PasteFrameTest, DeliversInOrderWithTheKeysHeld) {
    struct Case {
        std::string text;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"\xf8\x9f", "f89f"},
        {"<BR>\r\n\xb1\x81\xe0", "3c42523e0d0ab181e0"},
        {"", ""},  // an empty text still pastes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        desktop_.ClearLog();
        desktop_.SetForeground(own_);
        bool pausedWhileComposing = false;
        frame_->Click([&] {
            pausedWhileComposing = watcher_->Suspended();
            return c.text;
        });
        EXPECT_TRUE(pausedWhileComposing);
        // Two looks find the focus in the target, `poll` apart; then the keys go.
        const PasteTiming timing;
        desktop_.RunTimers(timing.poll);
        EXPECT_EQ(Calls().back(), "paste " + std::to_string(editor_) + " " + c.hex);
        desktop_.RunTimers(timing.hold - 1);
        EXPECT_EQ(Calls().back(), "paste " + std::to_string(editor_) + " " + c.hex) << "V held";
        EXPECT_TRUE(watcher_->Suspended());
        desktop_.RunTimers(1);
        EXPECT_FALSE(frame_->Busy());
        EXPECT_FALSE(watcher_->Suspended());
        const std::vector<std::string> expected = {
            "clipboard " + c.hex,
            "activate " + std::to_string(editor_) + " " + std::to_string(own_),
            "modifiers release",
            "key Control down",
            "key V down",
            "paste " + std::to_string(editor_) + " " + c.hex,
            "key V up",
            "key Control up",
            "modifiers restore",
            "release",
        };
        EXPECT_EQ(Calls(), expected);
    }
    EXPECT_TRUE(report_.errors.empty());
}

// Clicks faster than deliveries: each lands once, in the order clicked, and the clipboard is not
// replaced before the target has read the text before -- also from a target that is stopped
// for a second and reads late. The Watcher stays paused until the last one has ended.
TEST_F(PasteFrameTest, QueuedClicksLandOnceInOrder) {
    const std::vector<std::string> texts = {"\x81\x40", "\x81\x41", "&#63647;", "\xf8\x9f", "A"};
    for (const auto& t : texts) Click(t);
    desktop_.RunTimers(50);
    EXPECT_TRUE(watcher_->Suspended());
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), texts);
    EXPECT_FALSE(frame_->Busy());
    EXPECT_FALSE(watcher_->Suspended());

    // Stopped target, two clicks 0.5 s apart, resumed after 1 s.
    desktop_.SetStopped(editor_, true);
    Click("first");
    desktop_.RunTimers(500);
    Click("second");
    desktop_.RunTimers(500);
    desktop_.SetStopped(editor_, false);
    desktop_.RunTimers(3000);
    const std::vector<std::string> late = {"first", "second"};
    const auto pasted = desktop_.Pasted(editor_);
    EXPECT_EQ(std::vector<std::string>(pasted.end() - 2, pasted.end()), late);
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_FALSE(watcher_->Suspended());
}

// Keys go only once the target holds the focus: a slow activation delays them, one that never
// comes sends none (a note instead), and a missing target costs nothing more.
TEST_F(PasteFrameTest, KeysWaitForTheTargetsFocus) {
    desktop_.SetActivationDelay(editor_, 60);
    Click("slow");
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"slow"});
    EXPECT_TRUE(desktop_.Pasted(own_).empty());

    desktop_.SetForeground(own_);
    desktop_.SetActivationDelay(editor_, -1);
    desktop_.ClearLog();
    Click("never");
    desktop_.RunTimers(3000);
    EXPECT_EQ(report_.notes, std::vector<std::string>{kNoFocusNote});
    for (const auto& call : Calls()) EXPECT_EQ(call.rfind("key", 0), std::string::npos) << call;
    EXPECT_EQ(Calls().back(), "release");
    EXPECT_TRUE(desktop_.Pasted(own_).empty());
    EXPECT_FALSE(watcher_->Suspended());
}

// A window manager that gives the focus back to Kazelo after the target had it: the target is
// asked again; and a chord that reached Kazelo's own window goes again, so the target gets it
// once.
TEST_F(PasteFrameTest, FocusTakenBackIsWonAgain) {
    desktop_.SetActivationDelay(editor_, 10);
    Click("a");
    desktop_.RunTimers(12);
    desktop_.SetForeground(own_);  // a held-back click on Kazelo
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"a"});

    desktop_.StealFocusAtNextChord(own_);
    Click("b");
    desktop_.RunTimers(20);
    ASSERT_EQ(desktop_.Pasted(own_), std::vector<std::string>{"b"});
    frame_->KeysReachedOwnWindow();
    desktop_.RunTimers(3000);
    const std::vector<std::string> both = {"a", "b"};
    EXPECT_EQ(desktop_.Pasted(editor_), both);
    EXPECT_TRUE(report_.notes.empty());
}

// The user's Shift (or Super) is let go for the chord and pressed again after it.
TEST_F(PasteFrameTest, HeldModifiersAreLetGoForTheChord) {
    desktop_.SetHeldModifiers(true);
    Click("x");
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"x"});
    const auto calls = Calls();
    const auto at = [&](const std::string& what) {
        return std::find(calls.begin(), calls.end(), what) - calls.begin();
    };
    EXPECT_LT(at("modifiers release"), at("key Control down"));
    EXPECT_GT(at("modifiers restore"), at("key Control up"));
}

// Another program takes the clipboard: before the keys, none is sent; after them, the paste took
// its text. Either way the user sees the clipboard error.
TEST_F(PasteFrameTest, StolenClipboardIsAnError) {
    desktop_.SetActivationDelay(editor_, 20);
    Click("mine");
    desktop_.RunTimers(10);
    desktop_.StealClipboard("HELD");
    desktop_.RunTimers(3000);
    EXPECT_EQ(report_.errors, std::vector<std::string>{kClipboardError});
    EXPECT_TRUE(desktop_.Pasted(editor_).empty());

    desktop_.SetStopped(editor_, true);
    Click("mine");
    desktop_.RunTimers(50);
    desktop_.StealClipboard("HELD");
    desktop_.SetStopped(editor_, false);
    desktop_.RunTimers(3000);
    EXPECT_EQ(report_.errors.size(), 2u);
    EXPECT_FALSE(watcher_->Suspended());
}

// With no target (the editor closed, nothing titled in front since) the keys go to Kazelo's own
// window, as they always did, and the status line says that the click went nowhere; the text is
// left on the clipboard.
TEST_F(PasteFrameTest, AClickWithoutATargetSaysSo) {
    desktop_.CloseWindow(editor_);
    pacer_.RunCycle();
    ASSERT_EQ(watcher_->Target().window, own_);
    Click("x");
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(own_), std::vector<std::string>{"x"});
    EXPECT_EQ(report_.notes, std::vector<std::string>{kNoTargetNote});
    EXPECT_EQ(desktop_.ClipboardBytes(), "x");
    EXPECT_FALSE(watcher_->Suspended());
}

// While a delivery runs, the foreground changes and the Watcher's sleeps go by, but it takes no
// step until the delivery has ended, and the activation uses the target from before.
TEST_F(PasteFrameTest, WatcherStandsStillDuringTheDelivery) {
    Click("x");
    desktop_.SetForeground(other_);
    pacer_.WaitForSleep();
    pacer_.Grant();
    EXPECT_TRUE(pacer_.StaysAt(pacer_.SleepsAsked(), 100ms));
    desktop_.RunTimers(3000);
    EXPECT_EQ(watcher_->Target().window, editor_);
    EXPECT_EQ(Calls()[1], "activate " + std::to_string(editor_) + " " + std::to_string(own_));
}

// Every failure ends the delivery with the Watcher running again; a busy clipboard gives the
// clipboard error and sends no key; the next click is delivered as usual.
TEST_F(PasteFrameTest, FailuresResumeTheWatcher) {
    desktop_.SetClipboardBusy(true);
    Click("\x81\xe0");
    desktop_.RunTimers(3000);
    EXPECT_EQ(report_.errors, std::vector<std::string>{kClipboardError});
    EXPECT_EQ(Calls(), std::vector<std::string>{"clipboard busy"});
    EXPECT_FALSE(watcher_->Suspended());

    EXPECT_THROW(frame_->Click([]() -> std::string { throw std::runtime_error("compose"); }),
                 std::runtime_error);
    EXPECT_FALSE(watcher_->Suspended());

    desktop_.SetClipboardBusy(false);
    Click("ok");
    desktop_.RunTimers(3000);
    EXPECT_EQ(desktop_.Pasted(editor_), std::vector<std::string>{"ok"});

    // A frame that goes with clicks still queued leaves the Watcher running.
    Click("a");
    Click("b");
    frame_.reset();
    EXPECT_FALSE(watcher_->Suspended());

    // The Watcher follows the foreground again.
    desktop_.SetForeground(other_);
    pacer_.RunCycle();
    pacer_.RunCycle();
    EXPECT_EQ(watcher_->Target().window, other_);
}

// The frame names the phase it stands in between steps, and its trace has a line for the click
// and one for each change of phase, from the phase left to the phase entered, in order; the error
// box opens in the phase Reporting.
TEST_F(PasteFrameTest, PhasesAreNamedAndTraced) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::vector<std::string> transitions;
    };
    const std::vector<Case> cases = {
        {"read at once",
         [] {},
         {"Idle -> WaitingForFocus", "WaitingForFocus -> KeysDown", "KeysDown -> WaitingForFetch",
          "WaitingForFetch -> Idle"}},
        {"no focus",
         [&] { desktop_.SetActivationDelay(editor_, -1); },
         {"Idle -> WaitingForFocus", "WaitingForFocus -> Idle"}},
        {"clipboard busy",
         [&] { desktop_.SetClipboardBusy(true); },
         {"Idle -> Reporting", "Reporting -> Idle"}},
        {"keys to Kazelo's own window once",
         [&] { desktop_.StealFocusAtNextChord(own_); },
         {"Idle -> WaitingForFocus", "WaitingForFocus -> KeysDown", "KeysDown -> WaitingForFocus",
          "WaitingForFocus -> KeysDown", "KeysDown -> WaitingForFetch", "WaitingForFetch -> Idle"}},
    };
    std::vector<std::string> lines;
    frame_->SetTrace([&lines](const std::string& line) { lines.push_back(line); });
    std::vector<PastePhase> atError;
    report_.whileShowingError = [&] { atError.push_back(frame_->Phase()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.SetForeground(own_);
        desktop_.SetActivationDelay(editor_, 0);
        desktop_.SetClipboardBusy(false);
        lines.clear();
        c.arrange();
        EXPECT_EQ(frame_->Phase(), PastePhase::Idle);
        Click("x");
        EXPECT_EQ(frame_->Phase(), PastePhase::Idle) << "started inside the click";
        std::size_t seen = desktop_.Pasted(own_).size();
        for (int t = 0; t < 3000 && frame_->Busy(); ++t) {
            desktop_.RunTimers(1);
            // A chord that went to Kazelo's own window is seen by its key handler.
            if (frame_->Phase() == PastePhase::KeysDown && desktop_.Pasted(own_).size() > seen) {
                seen = desktop_.Pasted(own_).size();
                frame_->KeysReachedOwnWindow();
            }
        }
        EXPECT_FALSE(frame_->Busy()) << "the delivery did not end within 3 s";
        EXPECT_EQ(frame_->Phase(), PastePhase::Idle);
        // The click's line comes first, then one per change of phase.
        std::vector<std::string> expected{"click queued, 1 waiting"};
        expected.insert(expected.end(), c.transitions.begin(), c.transitions.end());
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind("paste: " + expected[i], 0), 0u) << lines[i];
        }
    }
    EXPECT_EQ(atError, std::vector<PastePhase>{PastePhase::Reporting});
    EXPECT_EQ(desktop_.Pasted(editor_).size(), 2u) << "read at once, and after the resend";
    EXPECT_EQ(std::string(PhaseName(PastePhase::WaitingForFetch)), "WaitingForFetch");
}

// A target that never reads the text is given up on `fetchBound` after the keys went: the
// clipboard keeps the text until then, the delivery ends without a word (the text was still
// Kazelo's), and the click queued behind it goes on. When another program took the clipboard
// meanwhile, the target may have pasted that program's text: the clipboard error says so.
TEST_F(PasteFrameTest, ATargetThatNeverReadsIsGivenUpOnAtTheBound) {
    PasteTiming timing;
    timing.fetchBound = 400;
    Restart(timing);
    desktop_.SetStopped(editor_, true);  // never resumed: it never reads
    Click("first");
    Click("second");
    desktop_.RunTimers(0);
    EXPECT_EQ(frame_->Phase(), PastePhase::WaitingForFocus);
    desktop_.RunTimers(timing.poll);  // the second look finds the focus: the keys go
    EXPECT_EQ(frame_->Phase(), PastePhase::KeysDown);
    ASSERT_EQ(Count("key V down"), 1);
    const int keysAt = timing.poll;
    desktop_.RunTimers(timing.hold);
    EXPECT_EQ(frame_->Phase(), PastePhase::WaitingForFetch);

    // Until the bound the first text stays on the clipboard and the second waits.
    desktop_.RunTimers(keysAt + timing.fetchBound - 1 - (timing.poll + timing.hold));
    EXPECT_EQ(frame_->Phase(), PastePhase::WaitingForFetch);
    EXPECT_EQ(desktop_.ClipboardBytes(), "first");
    EXPECT_EQ(Count("key V down"), 1);
    EXPECT_TRUE(watcher_->Suspended());

    // At the bound the first ends and the second starts at once.
    desktop_.RunTimers(1);
    EXPECT_EQ(desktop_.ClipboardBytes(), "second");
    EXPECT_EQ(frame_->Phase(), PastePhase::WaitingForFocus);
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_TRUE(report_.notes.empty());
    EXPECT_TRUE(watcher_->Suspended()) << "the second click holds its pause";

    // The second's keys go; another program takes the clipboard before the bound.
    desktop_.RunTimers(timing.poll + timing.hold);
    EXPECT_EQ(Count("key V down"), 2);
    EXPECT_EQ(frame_->Phase(), PastePhase::WaitingForFetch);
    desktop_.StealClipboard("HELD");
    desktop_.RunTimers(timing.fetchBound);
    EXPECT_FALSE(frame_->Busy());
    EXPECT_EQ(report_.errors, std::vector<std::string>{kClipboardError});
    EXPECT_FALSE(watcher_->Suspended());
    EXPECT_TRUE(desktop_.Pasted(editor_).empty());
}

// A target that goes on asking the clipboard after its read (Chromium asks for the list of types
// and the text several times in one paste, and inserts nothing when the text changed meanwhile)
// keeps the text until it has asked nothing for `settle`; one that never stops asking is left
// at the bound. The next click's text comes only then.
TEST_F(PasteFrameTest, TheTextStaysUntilTheTargetStopsAsking) {
    struct Case {
        const char* what;
        int askUntil;  // the last ask, ms after the keys (one every 50 ms)
        int ends;      // ms after the keys: the second text replaces the first then
    };
    const PasteTiming timing;
    const std::vector<Case> cases = {
        {"reads once", 0, timing.hold},
        {"asks until after the keys are up", 300, 300 + timing.poll + timing.settle},
        {"never stops asking", timing.fetchBound + 500, timing.fetchBound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PasteTiming full = timing;
        full.learnReads = 0;  // the first paste of a target still being learnt waits longer
        Restart(full);
        Click("first");
        Click("second");
        desktop_.RunTimers(timing.poll);  // the keys go; the target reads at once
        ASSERT_EQ(desktop_.Pasted(editor_).back(), "first");
        int at = 0;
        for (; at + 50 <= std::min(c.askUntil, c.ends - 1); at += 50) {
            desktop_.RunTimers(50);
            desktop_.AskClipboard();
        }
        desktop_.RunTimers(c.ends - 1 - at);
        EXPECT_EQ(desktop_.ClipboardBytes(), "first") << "replaced before " << c.ends << " ms";
        desktop_.RunTimers(1);
        EXPECT_EQ(desktop_.ClipboardBytes(), "second") << "kept after " << c.ends << " ms";
        EXPECT_TRUE(report_.errors.empty());
        desktop_.RunTimers(timing.fetchBound + timing.hold + timing.settle);
        EXPECT_FALSE(frame_->Busy());
    }
}

// Keys that keep reaching Kazelo's own window (the window manager hands the focus back at every
// chord) go again at most `resends` times; then the delivery ends and the next click is
// delivered as usual.
TEST_F(PasteFrameTest, ResentChordsAreCapped) {
    for (const int resends : {0, 1, 3}) {
        SCOPED_TRACE("resends " + std::to_string(resends));
        PasteTiming timing;
        timing.resends = resends;
        Restart(timing);
        desktop_.SetForeground(own_);
        desktop_.ClearLog();
        const std::size_t ownBefore = desktop_.Pasted(own_).size();
        const std::size_t editorBefore = desktop_.Pasted(editor_).size();
        Click("x");
        std::size_t seen = ownBefore;
        for (int t = 0; t < 5000 && frame_->Busy(); ++t) {
            // Every chord finds Kazelo's window in front, and its key handler reports it.
            if (frame_->Phase() != PastePhase::KeysDown) desktop_.StealFocusAtNextChord(own_);
            desktop_.RunTimers(1);
            if (frame_->Phase() == PastePhase::KeysDown && desktop_.Pasted(own_).size() > seen) {
                seen = desktop_.Pasted(own_).size();
                frame_->KeysReachedOwnWindow();
            }
        }
        desktop_.StealFocusAtNextChord(0);
        EXPECT_FALSE(frame_->Busy()) << "the delivery did not end within 5 s";
        EXPECT_EQ(Count("key V down"), 1 + resends);
        EXPECT_EQ(desktop_.Pasted(own_).size() - ownBefore, std::size_t(1 + resends));
        EXPECT_EQ(desktop_.Pasted(editor_).size(), editorBefore);
        EXPECT_FALSE(watcher_->Suspended());

        desktop_.SetForeground(own_);
        Click("next");
        desktop_.RunTimers(3000);
        EXPECT_EQ(desktop_.Pasted(editor_).back(), "next");
    }
    EXPECT_TRUE(report_.errors.empty());
}

// Programs that do not paste with Ctrl+V get their own chord, pressed and let go in order; the
// status line names it; Shift+Insert goes with the text offered as PRIMARY for that delivery.
// A new window under a closed one's id is a new program: it gets its own chord, not the old one.
TEST_F(PasteFrameTest, EachProgramGetsItsChord) {
    struct Case {
        std::vector<std::string> identity;
        PasteChord pastesWith;
        std::vector<std::string> keys;  // between "modifiers release" and the paste
        bool primary;
    };
    const std::vector<Case> cases = {
        {{"xterm", "XTerm"}, PasteChord::ShiftInsert, {"Shift", "Insert"}, true},
        {{"gnome-terminal-server", "Gnome-terminal"},
         PasteChord::CtrlShiftV,
         {"Control", "Shift", "V"},
         false},
        {{"emacs", "Emacs"}, PasteChord::CtrlY, {"Control", "Y"}, false},
        {{"featherpad", "FeatherPad"}, PasteChord::CtrlV, {"Control", "V"}, false},
    };
    WindowId window = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity[0]);
        // Each program's window takes the id of the one before, as X servers hand ids out.
        if (window == 0) {
            window = desktop_.AddWindow("term");
        } else {
            desktop_.ReuseWindow(window, "term");
        }
        desktop_.SetProgram(window, c.identity, c.pastesWith);
        view_->Clear();
        desktop_.SetForeground(window);
        pacer_.RunCycle();
        ASSERT_EQ(watcher_->Target().window, window);
        const std::string status = c.pastesWith == PasteChord::CtrlV
                                       ? "term"
                                       : "term (" + std::string(ChordName(c.pastesWith)) + ")";
        EXPECT_EQ(view_->StatusTexts(), std::vector<std::string>{status});
        desktop_.SetForeground(own_);
        desktop_.ClearLog();

        Click("\xf8\x9f");
        desktop_.RunTimers(2000);
        // PRIMARY is offered before the target is asked to the front, well before the keys.
        EXPECT_EQ(Calls(), DeliveryCalls(window, "f89f", c.keys, c.primary));
        EXPECT_EQ(desktop_.Pasted(window).back(), "\xf8\x9f");
    }
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_TRUE(report_.notes.empty());
}

// A target whose window system would drop Kazelo's keys (run as administrator, on Windows) is
// not sent any: the text waits on the clipboard and the status line says why nothing came.
TEST_F(PasteFrameTest, ATargetThatDropsKeysGetsNoneAndANote) {
    desktop_.SetKeysBlocked(editor_);
    Click("\xf8\x9f");
    desktop_.RunTimers(2000);
    EXPECT_EQ(Calls(), std::vector<std::string>{"clipboard f89f"});
    EXPECT_EQ(report_.notes, std::vector<std::string>{kElevatedTargetNote});
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_FALSE(watcher_->Suspended());
    EXPECT_EQ(desktop_.ClipboardBytes(), "\xf8\x9f");
}

// Windows drops keys sent to a process with more rights, and a process Kazelo may not even
// query runs above it.
TEST(InputPrivilege, KeysBlockedAboveKazelosLevel) {
    struct Case {
        std::optional<std::uint32_t> target;
        std::uint32_t own;
        bool blocked;
    };
    for (const Case& c : std::vector<Case>{{kIntegrityMedium, kIntegrityMedium, false},
                                           {kIntegrityLow, kIntegrityMedium, false},
                                           {kIntegrityHigh, kIntegrityMedium, true},
                                           {kIntegritySystem, kIntegrityHigh, true},
                                           {kIntegrityHigh, kIntegrityHigh, false},
                                           {std::nullopt, kIntegrityMedium, true}}) {
        EXPECT_EQ(KeysBlockedByPrivilege(c.target, c.own), c.blocked)
            << (c.target ? *c.target : 0) << " vs " << c.own;
    }
}

}  // namespace
}  // namespace kazelo
