#include "delivery/paste_frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "delivery/fake_desktop.h"
#include "texts/kazelo_error.h"
#include "watcher_harness.h"

namespace kazelo {
namespace {

using namespace std::chrono_literals;
using testing::Pacer;
using testing::RecordingView;

class PasteFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        own_ = desktop_.AddWindow("Kazelo - Ver 0.31");
        editor_ = desktop_.AddWindow("editor");
        other_ = desktop_.AddWindow("other");
        TargetWindow.store(own_);
        FixedTarget.store(0);
        view_ = std::make_unique<RecordingView>(own_);
        watcher_ =
            std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_, pacer_.Sleeper());
        desktop_.SetForeground(editor_);
        pacer_.RunCycle();
        ASSERT_EQ(TargetWindow.load(), editor_);
        desktop_.SetForeground(own_);  // the click brought Kazelo to the front
        desktop_.ClearLog();
    }
    void TearDown() override {
        pacer_.Free();
        watcher_.reset();
    }

    PasteFrame Frame() {
        return PasteFrame{*watcher_, desktop_.Clipboard(), desktop_.Input(),
                          [this] { return own_; }};
    }

    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& call : desktop_.Log()) out.push_back(call.what);
        return out;
    }

    FakeDesktop desktop_;
    WindowId own_ = 0, editor_ = 0, other_ = 0;
    std::unique_ptr<RecordingView> view_;
    Pacer pacer_;
    std::unique_ptr<THdlkansiThread> watcher_;
};

// The whole road of one click: clipboard, activation, the four keys with the hold, release; the
// Watcher paused from before the composition to after the last step.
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
        bool pausedWhileComposing = false;
        Frame().Run([&] {
            pausedWhileComposing = watcher_->Suspended();
            return c.text;
        });
        EXPECT_TRUE(pausedWhileComposing);
        EXPECT_FALSE(watcher_->Suspended());
        EXPECT_EQ(desktop_.ClipboardBytes(), c.text);
        const auto log = desktop_.Log();
        const std::vector<std::string> expected = {
            "clipboard " + c.hex,
            "activate " + std::to_string(editor_) + " " + std::to_string(own_),
            "key Control down",
            "key V down",
            "key V up",
            "key Control up",
            "release",
        };
        ASSERT_EQ(Calls(), expected);
        EXPECT_GE(log[4].at - log[3].at, 100ms);
    }
}

// While the frame runs, the foreground changes and the Watcher's sleep goes by, but it takes no
// further step until the frame has ended, and the activation uses the target from before.
TEST_F(PasteFrameTest, WatcherStandsStillDuringTheFrame) {
    desktop_.SetForeground(other_);
    Frame().Run([&] {
        pacer_.WaitForSleep();
        pacer_.Grant();
        EXPECT_TRUE(pacer_.StaysAt(pacer_.SleepsAsked(), 100ms));
        EXPECT_EQ(Calls(), std::vector<std::string>{});
        return std::string("x");
    });
    EXPECT_EQ(TargetWindow.load(), editor_);
    EXPECT_EQ(Calls()[1], "activate " + std::to_string(editor_) + " " + std::to_string(own_));
}

// Every failure inside the frame ends it with the Watcher running again; a busy clipboard
// gives the clipboard error and sends no key.
TEST_F(PasteFrameTest, FailuresResumeTheWatcher) {
    desktop_.SetClipboardBusy(true);
    try {
        Frame().Run([] { return std::string("\x81\xe0"); });
        ADD_FAILURE() << "no error from a busy clipboard";
    } catch (const KazeloError& e) {
        EXPECT_STREQ(e.what(), "クリップボードを開くことができません");
    }
    EXPECT_EQ(Calls(), std::vector<std::string>{"clipboard busy"});
    EXPECT_FALSE(watcher_->Suspended());

    EXPECT_THROW(Frame().Run([]() -> std::string { throw std::runtime_error("compose"); }),
                 std::runtime_error);
    EXPECT_FALSE(watcher_->Suspended());

    // The Watcher follows the foreground again.
    desktop_.SetForeground(other_);
    pacer_.RunCycle();
    pacer_.RunCycle();
    EXPECT_EQ(TargetWindow.load(), other_);
}

}  // namespace
}  // namespace kazelo
