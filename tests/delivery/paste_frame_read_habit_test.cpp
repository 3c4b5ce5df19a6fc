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
        // Later than the quiet time: never learnt as reading once (its asks may come after the
        // text was replaced; what it pastes then is ReadsEachPasteTwice's matter).
        {"asks again 300 ms after its read", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowId target = desktop_.AddWindow(c.what);
        ASSERT_TRUE(MakeTarget(target));
        Restart(timing);
        if (c.asksAfterRead >= 0) desktop_.SetAsksAfterRead(target, c.asksAfterRead);
        const std::vector<std::string> texts = {"1", "2", "3", "4", "5", "6"};
        for (const auto& t : texts) Click(t);
        const std::vector<int> setAt = RunNotingClipboardSets(8000);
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
            if (c.asksAfterRead >= 0 && c.asksAfterRead < timing.settle) {
                EXPECT_GE(gap, c.asksAfterRead + timing.settle) << "text " << i + 1;
            }
        }
    }
}

// Chromium reads each paste twice and inserts what the second read finds; on a loaded machine
// that read may come later than the quiet time after the first. From its first paste on, the
// text stays until the second read: every text lands once, in order, none replaced by the next.
TEST_F(PasteFrameTest, ATargetThatReadsEachPasteTwiceGetsEveryText) {
    for (const int secondAfter : {30, 300, 450}) {
        SCOPED_TRACE("second read " + std::to_string(secondAfter) + " ms after the first");
        const WindowId target = desktop_.AddWindow("reads twice " + std::to_string(secondAfter));
        ASSERT_TRUE(MakeTarget(target));
        Restart(PasteTiming{});
        desktop_.SetReadsTwice(target, secondAfter);
        const std::vector<std::string> texts = {"1", "2", "3", "4", "5"};
        for (const auto& t : texts) Click(t);
        for (int now = 0; now < 20000 && frame_->Busy(); ++now) desktop_.RunTimers(1);
        desktop_.RunTimers(2000);  // a second read still due
        EXPECT_FALSE(frame_->Busy());
        // The first paste teaches that the target reads twice, when its second read comes
        // within `learnQuiet` after the first.
        const std::vector<std::string> pasted = desktop_.Pasted(target);
        ASSERT_EQ(pasted.size(), texts.size());
        for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(pasted[i], texts[i]);
    }
}

// A clipboard manager reads each new text as soon as it is set, before the keys: that is no
// second read of the target's, which would make every paste wait for one that never comes.
TEST_F(PasteFrameTest, AClipboardManagerIsNoSecondRead) {
    const PasteTiming timing;
    const WindowId target = desktop_.AddWindow("beside a clipboard manager");
    ASSERT_TRUE(MakeTarget(target));
    Restart(timing);
    const std::vector<std::string> texts = {"1", "2", "3", "4", "5", "6"};
    for (const auto& t : texts) Click(t);
    const std::vector<int> setAt =
        RunNotingClipboardSets(20000, [this] { desktop_.ReadClipboard(); });
    EXPECT_FALSE(frame_->Busy());
    EXPECT_EQ(desktop_.Pasted(target), texts);
    ASSERT_EQ(setAt.size(), texts.size());
    for (std::size_t i = 1; i < setAt.size(); ++i)
        EXPECT_LT(setAt[i] - setAt[i - 1], timing.learnQuiet + timing.hold) << "text " << i;
}

// A target learnt to read once that starts asking again after its read, too late for the paste
// that was read (its delivery already over), loses the shorter wait from its next paste on.
TEST_F(PasteFrameTest, ALateAskEndsTheShorterWait) {
    const PasteTiming timing;
    const WindowId target = desktop_.AddWindow("asks late");
    ASSERT_TRUE(MakeTarget(target));
    Restart(timing);
    const std::vector<std::string> texts = {"1", "2", "3", "4", "5", "6", "7"};
    for (const auto& t : texts) Click(t);
    // From its fourth read on (quick since the third), the target asks again after each read,
    // just after that delivery is over.
    const std::size_t asksFrom = 4;
    std::vector<int> setAt;
    std::string last;
    for (int now = 0; now < 8000 && frame_->Busy(); ++now) {
        if (desktop_.ClipboardBytes() == std::to_string(asksFrom))
            desktop_.SetAsksAfterRead(target, timing.quickHold + 2);
        desktop_.RunTimers(1);
        if (desktop_.ClipboardBytes() != last) {
            last = desktop_.ClipboardBytes();
            setAt.push_back(now);
        }
    }
    EXPECT_FALSE(frame_->Busy());
    EXPECT_EQ(desktop_.Pasted(target), texts);
    ASSERT_EQ(setAt.size(), texts.size());
    EXPECT_LT(setAt[asksFrom] - setAt[asksFrom - 1], timing.hold) << "the fourth was quick";
    for (std::size_t i = asksFrom + 1; i < setAt.size(); ++i)
        EXPECT_GE(setAt[i] - setAt[i - 1], timing.hold) << "text " << i;
}

}  // namespace
}  // namespace kazelo::testing
