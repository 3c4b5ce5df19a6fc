// The keys of a burst's chords, against a keyboard that a window manager's grab freezes for a
// while (fluxbox, as it handles a click on Kazelo during a burst).
#include <string>
#include <vector>

#include "paste_frame_fixture.h"

namespace kazelo::testing {

namespace {

// While the keyboard is frozen a chord's releases wait in the window system, whose keyboard
// still shows Ctrl down. The next chord must not take that Ctrl for one the user holds and press
// it again after its own: every key is up once the burst is over, quick deliveries or not.
TEST_F(PasteFrameTest, AKeyboardFrozenAcrossDeliveriesLeavesNoKeyDown) {
    struct Case {
        const char* what;
        int learnReads;  // 0: every delivery keeps the full hold and quiet time
        int frozenMs;    // from the read of the fourth text
    };
    const std::vector<Case> cases = {
        {"frozen 300 ms", 0, 300},
        {"frozen 40 ms", 0, 40},
        {"learnt to read once, frozen 300 ms", 2, 300},
        {"learnt to read once, frozen 40 ms", 2, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowId target = desktop_.AddWindow(c.what);
        ASSERT_TRUE(MakeTarget(target));
        PasteTiming timing;
        timing.learnReads = c.learnReads;
        Restart(timing);
        const std::vector<std::string> texts = {"1", "2", "3", "4", "5", "6", "7"};
        for (const auto& t : texts) Click(t);
        int thawAt = -1;
        for (int now = 0; now < 8000 && frame_->Busy(); ++now) {
            desktop_.RunTimers(1);
            if (thawAt < 0 && desktop_.Pasted(target).size() == 4) {
                desktop_.SetKeyboardFrozen(true);
                thawAt = now + c.frozenMs;
            }
            if (now == thawAt) desktop_.SetKeyboardFrozen(false);
        }
        desktop_.SetKeyboardFrozen(false);
        EXPECT_FALSE(frame_->Busy());
        EXPECT_EQ(desktop_.Pasted(target), texts);
        EXPECT_TRUE(desktop_.KeysDown().empty());
    }
}

// fluxbox froze the keyboard for a click on Kazelo and handed the held chord over only once it
// had given Kazelo the focus: the chord reached Kazelo's own window after its keys went up, the
// target read nothing. It goes again, and the target gets the text once.
TEST_F(PasteFrameTest, AChordHeldUntilKazeloHadTheFocusGoesAgain) {
    const WindowId target = desktop_.AddWindow("target");
    ASSERT_TRUE(MakeTarget(target));
    Restart(PasteTiming{});
    desktop_.SetKeyboardFrozen(true);
    Click("a");
    for (int now = 0; now < 1000 && frame_->Phase() != PastePhase::WaitingForFetch; ++now) {
        desktop_.RunTimers(1);
    }
    ASSERT_EQ(frame_->Phase(), PastePhase::WaitingForFetch);
    desktop_.SetForeground(own_);
    desktop_.SetKeyboardFrozen(false);
    ASSERT_EQ(desktop_.Pasted(own_), std::vector<std::string>{"a"});
    frame_->KeysReachedOwnWindow();  // as Kazelo's key handler reports it
    desktop_.RunTimers(3000);
    EXPECT_FALSE(frame_->Busy());
    EXPECT_EQ(desktop_.Pasted(target), std::vector<std::string>{"a"});
    EXPECT_TRUE(report_.errors.empty());
    EXPECT_TRUE(desktop_.KeysDown().empty());
}

}  // namespace
}  // namespace kazelo::testing
