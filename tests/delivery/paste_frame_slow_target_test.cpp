// A target slower than the fetch bound (stopped, or on a loaded machine) has not yet handled
// the chord when the bound ends: the next text must not go on the clipboard before it has, or
// the queued chord pastes that text. Where the target can be asked (on X11 _NET_WM_PING), the
// bound ends the wait only once it has answered.
#include <string>
#include <vector>

#include "paste_frame_fixture.h"

namespace kazelo::testing {
namespace {

// Stopped through the bound and resumed later: each text lands once, in order, without a word.
// A target that answers and reads nothing is left soon after the bound; one that never answers
// at `answerBound` after the keys.
TEST_F(PasteFrameTest, ASlowTargetIsWaitedForUntilItHandledTheKeys) {
    struct Case {
        const char* what;
        int resumeAt;  // ms after the first click; 0: never stopped, -1: never resumed
        bool refuses;  // takes the chord and pastes nothing
        std::vector<std::string> pasted;
        int busyAt;  // the deliveries still run then (ms after the first click)
    };
    const PasteTiming timing;
    const int keys = 2 * timing.poll;  // the first chord: two looks find the focus
    // The refusing case last: the fake desktop cannot take that back.
    const std::vector<Case> cases = {
        {"resumed after the bound", 2500, false, {"first", "second"}, 2500},
        {"resumed long after the bound", 8000, false, {"first", "second"}, 8000},
        {"never answers", -1, false, {}, keys + timing.answerBound - 1},
        {"answers, pastes nothing", 0, true, {}, keys + timing.fetchBound},
    };
    desktop_.SetAnswersPings(editor_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(timing);
        desktop_.SetForeground(own_);
        const std::size_t before = desktop_.Pasted(editor_).size();
        desktop_.ClearLog();
        if (c.refuses) desktop_.SetPastesNothing(editor_);
        desktop_.SetStopped(editor_, c.resumeAt != 0);
        Click("first");
        desktop_.RunTimers(500);
        Click("second");
        desktop_.RunTimers(c.busyAt - 500);
        EXPECT_TRUE(frame_->Busy());
        if (c.resumeAt > 0) desktop_.SetStopped(editor_, false);
        desktop_.RunTimers(2 * timing.answerBound);
        EXPECT_FALSE(frame_->Busy());
        const auto pasted = desktop_.Pasted(editor_);
        EXPECT_EQ(std::vector<std::string>(pasted.begin() + before, pasted.end()), c.pasted);
        EXPECT_TRUE(report_.errors.empty());
        EXPECT_FALSE(watcher_->Suspended());
        EXPECT_GE(Count("ping " + std::to_string(editor_)), 1);
        desktop_.SetStopped(editor_, false);
    }
}

}  // namespace
}  // namespace kazelo::testing
