// A target that reads each paste once and asks nothing more (FeatherPad, Mousepad, Notepad) is
// learnt as such and then spared the hold and the full quiet time; one that asks again after
// its read (Chromium) keeps both, always.
#include <string>
#include <vector>

#include "paste_frame_fixture.h"

namespace kazelo::testing {
namespace {

TEST_F(PasteFrameTest, ATargetThatReadsOnceIsLearntAndServedQuicker) {
    struct Case {
        const char* what;
        int asksAfterRead;  // ms after each read the target asks again; -1: never
        bool quick;         // the deliveries after the learnt ones are quicker
    };
    const PasteTiming timing;
    const std::vector<Case> cases = {
        {"reads once", -1, true},
        {"asks again 60 ms after its read", 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowId target = desktop_.AddWindow(c.what);
        desktop_.SetForeground(target);
        pacer_.RunCycle();
        ASSERT_EQ(watcher_->Target().window, target);
        desktop_.SetForeground(own_);
        Restart(timing);
        if (c.asksAfterRead >= 0) desktop_.SetAsksAfterRead(target, c.asksAfterRead);
        const std::vector<std::string> texts = {"1", "2", "3", "4", "5", "6"};
        for (const auto& t : texts) Click(t);
        // When each text went on the clipboard, in virtual time.
        std::vector<int> setAt;
        std::string last;
        for (int now = 0; now < 5000 && frame_->Busy(); ++now) {
            desktop_.RunTimers(1);
            if (desktop_.ClipboardBytes() != last) {
                last = desktop_.ClipboardBytes();
                setAt.push_back(now);
            }
        }
        EXPECT_FALSE(frame_->Busy());
        EXPECT_EQ(desktop_.Pasted(target), texts);
        ASSERT_EQ(setAt.size(), texts.size());
        for (std::size_t i = 1; i < setAt.size(); ++i) {
            const int gap = setAt[i] - setAt[i - 1];
            // The first `learnReads` deliveries teach; from then on a target that reads once
            // needs less than the hold alone, one that asks again the full quiet time after it.
            if (c.quick && static_cast<int>(i) > timing.learnReads) {
                EXPECT_LT(gap, timing.hold) << "text " << i + 1;
            } else {
                EXPECT_GE(gap, timing.hold) << "text " << i + 1;
            }
            if (c.asksAfterRead >= 0) {
                EXPECT_GE(gap, c.asksAfterRead + timing.settle) << "text " << i + 1;
            }
        }
    }
}

}  // namespace
}  // namespace kazelo::testing
