#include "delivery/watcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "delivery/fake/fake_desktop.h"
#include "watcher_harness.h"

namespace kazelo {
namespace {

using namespace std::chrono_literals;
using testing::Pacer;
using testing::RecordingView;
using Mode = THdlkansiThread::Mode;

// Windows of the simulated desktop, by role.
enum W { kNone, kOwn, kEditor, kOther, kUntitled, kLong, kNewOwn };

const std::string kOwnTitle = "Kazelo - Ver 0.31";
const std::string kEditorTitle = "\x83\x81\x83\x82 - editor";  // メモ - editor
const std::string kOtherTitle = "Other";
// A window that comes after the editor closed and gets the editor's id.
const std::string kSuccessorTitle = "Successor";
// 33 single bytes and then あ (82 A0): the cut at 34 bytes must drop the whole character.
const std::string kLongTitle = std::string(33, 'x') + "\x82\xa0" + "tail";

enum Event {
    kNothing,
    kCloseEditor,
    kUntitleEditor,
    kRetitleEditor,
    kRecreateOwn,
    kReplaceEditor  // the editor closes and a new window gets its id
};

// Polls `done` for up to five seconds.
template <class F>
bool Eventually(F&& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The state letter of the Watcher's thread as the kernel reports it ('S' while it is blocked,
// 'R' while it runs); 0 when no thread of this process is named "Watcher".
char WatcherThreadState() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != "Watcher") continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "tid (name) S ...": the state follows the name's closing parenthesis.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size()) return line[close + 2];
    }
    return 0;
}

// A Watcher whose sleeps the test grants; whatever the test left undone, its sleeps are let go
// before the Watcher is ended.
struct PacedWatcher {
    PacedWatcher(FakeDesktop& desktop, WatcherView& view)
        : watcher(desktop.NewWindowSource(), view, pacer.Sleeper()) {}
    ~PacedWatcher() { pacer.Free(); }
    Pacer pacer;
    THdlkansiThread watcher;
};

struct CycleCase {
    const char* name;
    W before;  // the target made in auto mode before the cycle (kOwn: as at start-up)
    int mode;  // during the cycle: 0 auto, 1 fixed
    W front;   // the foreground window during the cycle
    Event event;
    // Expected effects of the one cycle:
    W target;
    std::vector<std::string> status;  // texts handed to the status panel
    bool fallBack;
    std::vector<W> titlesRead;  // windows whose titles the cycle read, in order
};

class WatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ids_[kNone] = 0;
        ids_[kOwn] = desktop_.AddWindow(kOwnTitle);
        ids_[kEditor] = desktop_.AddWindow(kEditorTitle);
        ids_[kOther] = desktop_.AddWindow(kOtherTitle);
        ids_[kUntitled] = desktop_.AddWindow("");
        ids_[kLong] = desktop_.AddWindow(kLongTitle);
        ids_[kNewOwn] = desktop_.AddWindow(kOwnTitle);
        // As at start-up: the Watcher starts with our own window as the target, auto mode.
        view_ = std::make_unique<RecordingView>(Id(kOwn));
    }

    void TearDown() override {
        pacer_.Free();
        watcher_.reset();
    }

    void StartPaced() {
        watcher_ =
            std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_, pacer_.Sleeper());
        pacer_.WaitForSleep();
    }

    WindowId Id(W w) { return ids_[w]; }
    WindowId Target() const { return watcher_->Target().window; }
    // The window's part: the mode of a table's case.
    void SetMode(int mode) { watcher_->SetMode(mode == 1 ? Mode::Fixed : Mode::Auto); }

    // The case's change of the desktop. Our own window's new handle is known before that
    // window comes to the front, as on the GUI thread.
    void PlayEvent(const CycleCase& c) {
        if (c.event == kRecreateOwn) {
            desktop_.CloseWindow(Id(kOwn));
            view_->SetOwnWindow(Id(kNewOwn));
        }
        desktop_.SetForeground(Id(c.front));
        switch (c.event) {
            case kCloseEditor:
                desktop_.CloseWindow(Id(kEditor));
                desktop_.SetForeground(Id(c.front));
                break;
            case kUntitleEditor:
                desktop_.SetTitle(Id(kEditor), "");
                break;
            case kRetitleEditor:
                desktop_.SetTitle(Id(kEditor), "renamed");
                break;
            case kReplaceEditor:
                desktop_.ReuseWindow(Id(kEditor), kSuccessorTitle);
                break;
            default:
                break;
        }
    }

    // After a re-created own window: the new one is ours from now on, and a fresh spare waits.
    void AfterEvent(const CycleCase& c) {
        if (c.event != kRecreateOwn) return;
        ids_[kOwn] = Id(kNewOwn);
        ids_[kNewOwn] = desktop_.AddWindow(kOwnTitle);
    }

    // "title <id>" etc. as the fake logs them, from roles.
    std::vector<std::string> Reads() {
        std::vector<std::string> out;
        for (const auto& call : desktop_.Log()) out.push_back(call.what);
        return out;
    }
    std::string TitleRead(W w) { return "title " + std::to_string(Id(w)); }

    FakeDesktop desktop_;
    std::map<W, WindowId> ids_;
    std::unique_ptr<RecordingView> view_;
    Pacer pacer_;
    std::unique_ptr<THdlkansiThread> watcher_;
};

// Both modes' state tables, one decision per case.
std::vector<CycleCase> StateTableCases() {
    const std::string cut = std::string(33, 'x');
    return {
        // Auto mode.
        {"start, Kazelo in front", kOwn, 0, kOwn, kNothing, kOwn, {}, false, {kOwn}},
        {"Kazelo in front keeps the target",
         kEditor,
         0,
         kOwn,
         kNothing,
         kEditor,
         {},
         false,
         {kEditor}},
        {"Kazelo in front, target closed",
         kEditor,
         0,
         kOwn,
         kCloseEditor,
         kOwn,
         {""},
         false,
         {kEditor}},
        {"Kazelo in front, target lost its title",
         kEditor,
         0,
         kOwn,
         kUntitleEditor,
         kOwn,
         {""},
         false,
         {kEditor}},
        {"same window again", kEditor, 0, kEditor, kNothing, kEditor, {}, false, {kEditor}},
        {"target renamed keeps the old text",
         kEditor,
         0,
         kEditor,
         kRetitleEditor,
         kEditor,
         {},
         false,
         {kEditor}},
        {"another titled window",
         kEditor,
         0,
         kOther,
         kNothing,
         kOther,
         {kOtherTitle},
         false,
         {kOther}},
        {"first titled window after start",
         kOwn,
         0,
         kEditor,
         kNothing,
         kEditor,
         {kEditorTitle},
         false,
         {kEditor}},
        {"title cut at 34 bytes, whole characters",
         kEditor,
         0,
         kLong,
         kNothing,
         kLong,
         {cut},
         false,
         {kLong}},
        {"untitled window clears", kEditor, 0, kUntitled, kNothing, kOwn, {""}, false, {kUntitled}},
        {"clearing an empty panel hands nothing over",
         kOwn,
         0,
         kUntitled,
         kNothing,
         kOwn,
         {},
         false,
         {kUntitled}},
        // The editor closed and its id came back in a new window: that is a new target.
        {"successor with the target's id in front",
         kEditor,
         0,
         kEditor,
         kReplaceEditor,
         kEditor,
         {kSuccessorTitle},
         false,
         {kEditor}},
        {"Kazelo in front, target replaced by a successor with its id",
         kEditor,
         0,
         kOwn,
         kReplaceEditor,
         kOwn,
         {""},
         false,
         {kEditor}},
        {"re-created own window replaces the old handle",
         kOwn,
         0,
         kNewOwn,
         kRecreateOwn,
         kNewOwn,
         {},
         false,
         {kOwn}},
        // Fixed mode.
        {"fixed ignores the foreground",
         kEditor,
         1,
         kOther,
         kNothing,
         kEditor,
         {},
         false,
         {kEditor}},
        {"fixed target closed falls back",
         kEditor,
         1,
         kOther,
         kCloseEditor,
         kOwn,
         {""},
         true,
         {kEditor}},
        {"fixed target replaced by a successor with its id falls back",
         kEditor,
         1,
         kEditor,
         kReplaceEditor,
         kOwn,
         {""},
         true,
         {kEditor}},
        {"fixed target untitled falls back",
         kEditor,
         1,
         kEditor,
         kUntitleEditor,
         kOwn,
         {""},
         true,
         {kEditor}},
    };
}

// The polling path: one cycle per case, with its sleeps and reads.
TEST_F(WatcherTest, OneCycleFollowsTheStateTables) {
    StartPaced();
    for (const auto& c : StateTableCases()) {
        SCOPED_TRACE(c.name);
        // Re-create the starting point: a fresh editor, and the target as wanted.
        ids_[kEditor] = desktop_.AddWindow(kEditorTitle);
        view_->SetOwnWindow(Id(kOwn));
        // The thread is asleep at the start of an auto cycle; see the test's last cycle.
        desktop_.SetForeground(Id(c.before == kOwn ? kUntitled : c.before));  // clears to kOwn
        pacer_.RunCycle([&] { SetMode(c.mode); });
        ASSERT_EQ(Target(), Id(c.before));
        view_->Clear();
        desktop_.ClearLog();

        PlayEvent(c);
        const std::vector<int> slept = pacer_.RunCycle([this] { SetMode(0); });

        const std::vector<int> cycle =
            c.mode == 1 ? std::vector<int>{100, 50} : std::vector<int>{50, 50, 50};
        EXPECT_EQ(slept, cycle);
        EXPECT_EQ(Target(), Id(c.target));
        EXPECT_EQ(view_->StatusTexts(), c.status);
        EXPECT_EQ(view_->FallBacks(), c.fallBack ? 1 : 0);
        std::vector<std::string> reads;
        if (c.mode != 1) reads.push_back("foreground");
        for (W w : c.titlesRead) reads.push_back(TitleRead(w));
        EXPECT_EQ(Reads(), reads);
        AfterEvent(c);
    }
}

// The event path: the same decisions, made when the desktop reports a change, with no sleep.
TEST_F(WatcherTest, EveryChangeFollowsTheStateTables) {
    desktop_.SetWatching(true);
    watcher_ = std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_);
    for (const auto& c : StateTableCases()) {
        SCOPED_TRACE(c.name);
        ids_[kEditor] = desktop_.AddWindow(kEditorTitle);
        view_->SetOwnWindow(Id(kOwn));
        desktop_.SetForeground(Id(c.before == kOwn ? kUntitled : c.before));
        ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
        SetMode(c.mode);
        ASSERT_EQ(Target(), Id(c.before));
        view_->Clear();

        PlayEvent(c);
        if (c.fallBack) {
            // The Watcher looks again until the GUI has carried out the fallback: check the
            // handover itself, then play the GUI's part.
            EXPECT_TRUE(Eventually([&] { return view_->FallBacks() > 0; }))
                << "no fallback handed to the window within 5 s";
        } else {
            ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
            EXPECT_EQ(view_->FallBacks(), 0);
        }
        EXPECT_EQ(Target(), Id(c.target));
        EXPECT_EQ(view_->StatusTexts(), c.status);
        SetMode(0);
        AfterEvent(c);
    }
}

// A window manager passes through "no active window" while it moves the focus: one look at
// that keeps the target; an absence that lasts a cycle clears it. Both paths.
TEST_F(WatcherTest, ABriefAbsenceOfTheForegroundKeepsTheTarget) {
    StartPaced();
    desktop_.SetForeground(Id(kEditor));
    pacer_.RunCycle();
    view_->Clear();
    desktop_.SetForeground(0);
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kEditor));
    desktop_.SetForeground(Id(kEditor));
    pacer_.RunCycle();
    desktop_.SetForeground(0);
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kEditor));
    EXPECT_TRUE(view_->StatusTexts().empty());
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kOwn));
    EXPECT_EQ(view_->StatusTexts(), std::vector<std::string>{""});
    pacer_.Free();
    watcher_.reset();

    view_->Clear();
    desktop_.SetWatching(true);
    watcher_ = std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_);
    desktop_.SetForeground(Id(kEditor));
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
    desktop_.SetForeground(0);
    desktop_.SetForeground(Id(kEditor));
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
    EXPECT_EQ(Target(), Id(kEditor));
    desktop_.SetForeground(0);
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());  // after the second look, a cycle later
    EXPECT_EQ(Target(), Id(kOwn));
    EXPECT_EQ(view_->StatusTexts(), (std::vector<std::string>{kEditorTitle, ""}));
}

// In a burst of clicks the Watcher looks between two deliveries: it may find no window in front
// (the manager moving the focus from the target to Kazelo) before one delivery and again after
// it. Those are two moments, with the target in front in between, not one absence that lasted:
// the target stays. Both paths.
TEST_F(WatcherTest, AnAbsenceBeforeAndAfterADeliveryKeepsTheTarget) {
    StartPaced();
    desktop_.SetForeground(Id(kEditor));
    pacer_.RunCycle();
    desktop_.SetForeground(0);
    pacer_.RunCycle();
    watcher_->Suspend();  // a click: the delivery brings the editor to the front, then the
    desktop_.SetForeground(Id(kEditor));  // next click brings Kazelo
    desktop_.SetForeground(0);
    watcher_->Resume();
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kEditor)) << "polling";
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kOwn)) << "polling: an absence that lasts a cycle";
    pacer_.Free();
    watcher_.reset();

    // The look a cycle after the first absence is held off: the test stands between the two.
    desktop_.HoldTimeouts(true);
    desktop_.SetWatching(true);
    watcher_ = std::make_unique<THdlkansiThread>(desktop_.NewWindowSource(), *view_);
    desktop_.SetForeground(Id(kEditor));
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
    desktop_.SetForeground(0);
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
    ASSERT_EQ(Target(), Id(kEditor)) << "events: one look at an absence";
    watcher_->Suspend();
    desktop_.SetForeground(Id(kEditor));
    desktop_.SetForeground(0);
    watcher_->Resume();
    ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
    EXPECT_EQ(Target(), Id(kEditor)) << "events";
}

// The GUI may take its time over the fallback: until it has run, fixed cycles read our own
// window's title and change nothing; afterwards the Watcher follows the foreground again.
TEST_F(WatcherTest, FixedTargetLossWaitsForTheGuiWithoutHarm) {
    StartPaced();
    desktop_.SetForeground(Id(kEditor));
    pacer_.RunCycle([this] { SetMode(1); });
    ASSERT_EQ(Target(), Id(kEditor));
    desktop_.CloseWindow(Id(kEditor));
    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kOwn));
    EXPECT_EQ(view_->StatusTexts(), (std::vector<std::string>{kEditorTitle, ""}));
    EXPECT_EQ(view_->FallBacks(), 1);

    view_->Clear();
    desktop_.ClearLog();
    desktop_.SetForeground(Id(kOther));
    // This cycle runs before the GUI has carried out the fallback; the GUI does so meanwhile.
    pacer_.RunCycle([this] { watcher_->SetMode(Mode::Auto); });
    EXPECT_EQ(Reads(), std::vector<std::string>{TitleRead(kOwn)});
    EXPECT_EQ(Target(), Id(kOwn));
    EXPECT_TRUE(view_->StatusTexts().empty());
    EXPECT_EQ(view_->FallBacks(), 0);
    EXPECT_EQ(watcher_->CurrentMode(), Mode::Auto);

    pacer_.RunCycle();
    EXPECT_EQ(Target(), Id(kOther));
    EXPECT_EQ(view_->StatusTexts(), std::vector<std::string>{kOtherTitle});
}

// A pause that begins at any sleep of a cycle holds back every change of that cycle, also the
// one decided just before the pause; the cycle completes after the resume.
TEST_F(WatcherTest, NothingChangesWhileSuspended) {
    StartPaced();
    for (int pauseAt = 0; pauseAt < 3; ++pauseAt) {
        SCOPED_TRACE(pauseAt);
        desktop_.SetForeground(Id(kEditor));
        pacer_.RunCycle();
        view_->Clear();
        desktop_.SetForeground(Id(kOther));
        for (int i = 0; i < pauseAt; ++i) {
            pacer_.WaitForSleep();
            pacer_.Grant();
        }
        pacer_.WaitForSleep();
        watcher_->Suspend();
        watcher_->Suspend();  // counted: two pauses need two resumes
        const std::size_t asked = pacer_.SleepsAsked();
        pacer_.Grant();
        EXPECT_TRUE(pacer_.StaysAt(asked, 200ms));
        EXPECT_EQ(Target(), Id(kEditor));
        EXPECT_TRUE(view_->StatusTexts().empty());

        watcher_->Resume();
        EXPECT_TRUE(watcher_->Suspended());
        EXPECT_TRUE(pacer_.StaysAt(asked, 100ms));
        EXPECT_EQ(Target(), Id(kEditor));

        watcher_->Resume();
        EXPECT_FALSE(watcher_->Suspended());
        // Finish the cycle: its remaining sleeps, then the next cycle's first.
        for (int i = pauseAt + 1; i < 3; ++i) {
            pacer_.WaitForSleep();
            pacer_.Grant();
        }
        pacer_.WaitForSleep();
        EXPECT_EQ(Target(), Id(kOther));
        EXPECT_EQ(view_->StatusTexts(), std::vector<std::string>{kOtherTitle});
    }
}

TEST_F(WatcherTest, SurplusResumeDoesNotCancelTheNextSuspend) {
    StartPaced();
    watcher_->Resume();
    watcher_->Suspend();
    EXPECT_TRUE(watcher_->Suspended());
    watcher_->Resume();
    EXPECT_FALSE(watcher_->Suspended());
}

// Termination must end the thread from every state it can be in; a hang fails by the test's
// time-out. Each state is reached, and seen to be reached, before the thread is terminated.
TEST_F(WatcherTest, TerminationEndsTheThreadInEveryState) {
    desktop_.SetForeground(Id(kOther));
    {
        // Running, with the program's own sleeps, which Terminate cuts short: it has looked at
        // the desktop, made Other the target and goes on looking.
        THdlkansiThread watcher(desktop_.NewWindowSource(), *view_);
        const auto looks = [&] {
            const std::vector<std::string> reads = Reads();
            return std::count(reads.begin(), reads.end(), "foreground");
        };
        ASSERT_TRUE(Eventually([&] { return looks() >= 2; })) << "the Watcher does not run";
        EXPECT_EQ(watcher.Target().window, Id(kOther));
        watcher.Terminate();
        watcher.WaitFor();
    }
    for (int pauses : {1, 2}) {
        SCOPED_TRACE(pauses);
        // Paused (once, or twice over): out of its sleep, the thread is blocked by the pause
        // and asks for no further sleep. Terminate must end it from there: the pacer grants
        // no other sleep.
        PacedWatcher paced(desktop_, *view_);
        ASSERT_GE(paced.pacer.WaitForSleep(), 0);
        for (int i = 0; i < pauses; ++i) paced.watcher.Suspend();
        paced.pacer.Grant();
        ASSERT_TRUE(paced.pacer.WaitForReturns(1)) << "the granted sleep did not return";
        ASSERT_TRUE(Eventually([] { return WatcherThreadState() == 'S'; }))
            << "the Watcher is not held by its pause (state " << WatcherThreadState() << ")";
        EXPECT_EQ(paced.pacer.SleepsAsked(), 1u);
        EXPECT_TRUE(paced.watcher.Suspended());
        paced.watcher.Terminate();
        paced.watcher.WaitFor();
    }
    {
        // Fallback pending: fixed mode on a window without title hands the fallback to the
        // window, which never carries it out; the thread goes on in fixed mode and is ended
        // in the first sleep of its next cycle, which must be its last. The Watcher starts on
        // that window (its own, here) in auto mode, and is switched to fixed for its second.
        view_->SetOwnWindow(Id(kUntitled));
        desktop_.SetForeground(Id(kUntitled));
        PacedWatcher paced(desktop_, *view_);
        paced.pacer.RunCycle([&] { paced.watcher.SetMode(Mode::Fixed); });
        ASSERT_EQ(paced.watcher.Target().window, Id(kUntitled));
        view_->Clear();
        paced.pacer.RunCycle();
        ASSERT_EQ(view_->FallBacks(), 1);
        ASSERT_EQ(paced.watcher.CurrentMode(), Mode::Fixed);
        ASSERT_EQ(paced.pacer.WaitForSleep(), 100) << "not in the sleep of a fixed cycle";
        paced.watcher.Terminate();
        paced.pacer.Grant();
        paced.watcher.WaitFor();
    }
    view_->SetOwnWindow(Id(kOwn));
    for (bool suspended : {false, true}) {
        THdlkansiThread watcher(desktop_.NewWindowSource(), *view_);
        if (suspended) watcher.Suspend();
    }  // destructor only
    // Waiting for the desktop's next change, running or paused.
    desktop_.SetWatching(true);
    for (bool suspended : {false, true}) {
        THdlkansiThread watcher(desktop_.NewWindowSource(), *view_);
        ASSERT_TRUE(desktop_.WaitUntilWatcherIdle());
        if (suspended) watcher.Suspend();
        watcher.Terminate();
        watcher.WaitFor();
    }
}

// A pause in effect when termination comes drops the rest of the cycle.
TEST_F(WatcherTest, TerminationWhileSuspendedDropsTheCycle) {
    StartPaced();
    desktop_.SetForeground(Id(kEditor));
    pacer_.WaitForSleep();
    pacer_.Grant();
    pacer_.WaitForSleep();
    pacer_.Grant();
    pacer_.WaitForSleep();
    watcher_->Suspend();
    pacer_.Grant();
    watcher_->Terminate();
    watcher_->WaitFor();
    EXPECT_EQ(Target(), Id(kOwn));
    EXPECT_TRUE(view_->StatusTexts().empty());
}

// The end of the thread is announced: the callback runs on the Watcher's thread once it has
// ended, not before, and once only; asked for after the end, it runs at once on the caller's.
TEST_F(WatcherTest, WhenEndedRunsOnceTheThreadHasEnded) {
    StartPaced();
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::thread::id> runs;
    const auto record = [&] {
        std::lock_guard lock(mutex);
        runs.push_back(std::this_thread::get_id());
    };
    const auto count = [&] {
        std::lock_guard lock(mutex);
        return runs.size();
    };
    pacer_.WaitForSleep();  // the thread is held inside a sleep
    watcher_->WhenEnded(record);
    watcher_->Terminate();
    EXPECT_EQ(count(), 0u) << "ran before the thread left its sleep";
    pacer_.Grant();
    ASSERT_TRUE(Eventually([&] { return count() == 1; })) << "no call within 5 s of the end";
    watcher_->WaitFor();
    EXPECT_EQ(count(), 1u);
    EXPECT_NE(runs[0], caller);

    watcher_->WhenEnded(record);
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(runs[1], caller);
}

}  // namespace
}  // namespace kazelo
