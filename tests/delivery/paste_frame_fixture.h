#pragma once
// The paste frame on the recording fake desktop, with a Watcher paced by the test: a window of
// Kazelo's own, an editor that is the target, and another window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "delivery/fake/fake_desktop.h"
#include "delivery/paste_frame.h"
#include "watcher_harness.h"

namespace kazelo::testing {

struct RecordingReport : PasteReport {
    std::vector<std::string> errors, notes;
    std::function<void()> whileShowingError;  // runs inside the error box
    void ShowError(const std::string& utf8) override {
        errors.push_back(utf8);
        if (whileShowingError) whileShowingError();
    }
    void ShowNote(const std::string& utf8) override { notes.push_back(utf8); }
};

class PasteFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        own_ = desktop_.AddWindow("Kazelo - Ver 0.31");
        desktop_.SetKazeloWindow(own_);
        editor_ = desktop_.AddWindow("editor");
        other_ = desktop_.AddWindow("other");
        view_ = std::make_unique<RecordingView>(own_);
        watcher_ =
            std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_, pacer_.Sleeper(),
                                              [this](std::uint32_t pid) { return ProcessOf(pid); });
        desktop_.SetForeground(editor_);
        pacer_.RunCycle();
        ASSERT_EQ(watcher_->Target().window, editor_);
        desktop_.SetForeground(own_);  // the click brought Kazelo to the front
        // The tests here time each delivery with the full hold and quiet time: the frame
        // learns nothing of how the editor reads (paste_frame_read_habit_test covers that).
        PasteTiming timing;
        timing.learnReads = 0;
        frame_ = std::make_unique<PasteFrame>(
            *watcher_, desktop_, [this] { return own_; }, report_, timing);
        desktop_.ClearLog();
    }
    void TearDown() override {
        frame_.reset();
        pacer_.Free();
        watcher_.reset();
    }

    // `window` comes to the front and the Watcher takes it for the target; then Kazelo's own
    // window is in front, as after a click on the palette. False when it was not taken.
    bool MakeTarget(WindowId window) {
        desktop_.SetForeground(window);
        pacer_.RunCycle();
        const bool taken = watcher_->Target().window == window;
        desktop_.SetForeground(own_);
        return taken;
    }

    // Runs the frame's timers 1 ms at a time while it is busy, for `boundMs` at most: when each
    // text went on the clipboard, in virtual time. `onSet` runs at each (another program's read).
    std::vector<int> RunNotingClipboardSets(int boundMs, std::function<void()> onSet = {}) {
        std::vector<int> setAt;
        std::string last;
        for (int now = 0; now < boundMs && frame_->Busy(); ++now) {
            desktop_.RunTimers(1);
            if (desktop_.ClipboardBytes() != last) {
                last = desktop_.ClipboardBytes();
                setAt.push_back(now);
                if (onSet) onSet();
            }
        }
        return setAt;
    }

    // A frame with other timing in place of the fixture's.
    void Restart(PasteTiming timing) {
        frame_.reset();
        frame_ = std::make_unique<PasteFrame>(
            *watcher_, desktop_, [this] { return own_; }, report_, timing);
    }

    // How often the log holds `what`.
    int Count(const std::string& what) {
        const auto calls = Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }

    void Click(std::string text) {
        frame_->Click([text] { return text; });
    }

    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& call : desktop_.Log()) out.push_back(call.what);
        return out;
    }

    // The calls of one delivery of the text `hex` (its bytes in hex) into `window` with the
    // chord's `keys`, PRIMARY offered first when the chord pastes it.
    std::vector<std::string> DeliveryCalls(std::uint32_t window, const std::string& hex,
                                           const std::vector<std::string>& keys, bool primary) {
        std::vector<std::string> expected = {"clipboard " + hex};
        if (primary) expected.push_back("primary offer");
        expected.push_back("activate " + std::to_string(window) + " " + std::to_string(own_));
        expected.push_back("modifiers release");
        for (const auto& key : keys) expected.push_back("key " + key + " down");
        expected.push_back("paste " + std::to_string(window) + " " + hex);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            expected.push_back("key " + *key + " up");
        }
        expected.push_back("modifiers restore");
        expected.push_back("release");
        if (primary) expected.push_back("primary give up");
        return expected;
    }

    // The processes the Watcher sees, by id (as /proc would show them); Unknown for others.
    void SetProcessKind(std::uint32_t pid, ProcessKind kind) {
        std::lock_guard lock(processMutex_);
        processes_[pid] = kind;
    }
    ProcessKind ProcessOf(std::uint32_t pid) {
        std::lock_guard lock(processMutex_);
        const auto it = processes_.find(pid);
        return it == processes_.end() ? ProcessKind::Unknown : it->second;
    }

    std::mutex processMutex_;
    std::map<std::uint32_t, ProcessKind> processes_;
    FakeDesktop desktop_;
    WindowId own_ = 0, editor_ = 0, other_ = 0;
    std::unique_ptr<RecordingView> view_;
    Pacer pacer_;
    std::unique_ptr<THdlkansiThread> watcher_;
    RecordingReport report_;
    std::unique_ptr<PasteFrame> frame_;
};

}  // namespace kazelo::testing
