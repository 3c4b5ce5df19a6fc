/*
 * Simulates the windows, keyboard, focus and clock that a delivery works against, and records what
 * happens. A key goes from the input object through SendKey to HandleKey, which compares the keys
 * that are down with the chord of the foreground window and calls Paste on a match; Paste fills
 * pasted_ and the log. Window changes go through Changed, which wakes a source blocked in
 * WaitForChange. One mutex guards the shared state, while the timer queue has no lock of its own.
 * Delayed effects wait in that queue until RunTimers moves the virtual clock.
 */
#include "fake_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "delivery/kept_clipboard.h"
#include "texts/cp932.h"
#include "texts/kazelo_error.h"

namespace kazelo {

std::string FakeDesktop::Hex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Two digits and the terminating null.
    char pair[3];
    // Unsigned, so that a byte such as 0x82 prints as "82" and is not sign-extended to a negative
    // int.
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

namespace {

// In the order of the Key values, as the table is indexed by Key.
constexpr KeyTable<const char*> kKeyNames{{"Control", "Shift", "V", "Insert", "Y"}};

}  // namespace

class FakeDesktop::Source : public WindowSource {
  public:
    explicit Source(FakeDesktop& desktop) : desktop_(desktop) {}

    WindowId ForegroundWindow() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("foreground");
        return desktop_.foreground_;
    }

    std::string WindowTitle(WindowId window) override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("title " + std::to_string(window));
        auto it = desktop_.titles_.find(window);
        if (it == desktop_.titles_.end()) return {};
        return std::string(Cp932Prefix(it->second, kTitleBytes));
    }

    bool TakeDestroyed(WindowId window) override {
        std::lock_guard lock(desktop_.mutex_);
        // Erasing while asking makes each closing reported once; a second call for the same window
        // returns false.
        return desktop_.destroyed_.erase(window) != 0;
    }

    std::vector<std::string> WindowIdentity(WindowId window) override {
        std::lock_guard lock(desktop_.mutex_);
        auto it = desktop_.programs_.find(window);
        return it == desktop_.programs_.end() ? std::vector<std::string>() : it->second.identity;
    }

    std::optional<std::uint32_t> WindowProcess(WindowId window) override {
        std::lock_guard lock(desktop_.mutex_);
        const auto it = desktop_.processes_.find(window);
        if (it == desktop_.processes_.end()) return std::nullopt;
        return it->second;
    }

    bool Watching() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.watching_;
    }

    void WaitForChange(const std::vector<WindowId>&, int timeoutMs) override {
        std::unique_lock lock(desktop_.mutex_);
        // Compares counters instead of relying on the notification, so a change made while the
        // source was busy elsewhere ends the next wait at once. With changes_ 5 and handled_ 4 it
        // does not block.
        const auto ready = [&] {
            return desktop_.woken_ || desktop_.changes_ != desktop_.handled_;
        };
        const bool timed = timeoutMs >= 0 && !desktop_.timeoutsHeld_;
        // Set and announced before blocking, because WaitUntilWatcherIdle sleeps on the same
        // condition variable and must look again now.
        desktop_.idle_ = !timed;
        desktop_.changed_.notify_all();
        if (!timed) {
            desktop_.changed_.wait(lock, ready);
        } else {
            desktop_.changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        }
        desktop_.idle_ = false;
        desktop_.woken_ = false;
        // Every change up to here counts as handled by the step that follows. This is done under
        // the lock, so a change made after the return raises changes_ above it again.
        desktop_.handled_ = desktop_.changes_;
    }

    void Wake() override {
        std::lock_guard lock(desktop_.mutex_);
        // The flag stays set until a wait consumes it, so a Wake that comes before the wait is not
        // lost.
        desktop_.woken_ = true;
        desktop_.changed_.notify_all();
    }

  private:
    FakeDesktop& desktop_;
};

class FakeDesktop::FakeInput : public InputTarget {
  public:
    explicit FakeInput(FakeDesktop& desktop) : desktop_(desktop) {}

    void ActivateTarget(WindowId target, WindowId own) override;

    bool TargetHasFocus(WindowId target) override {
        std::lock_guard lock(desktop_.mutex_);
        return target != 0 && desktop_.foreground_ == target;
    }

    // Modifier keys the keyboard shows down are taken for the user's, as the X11 backend
    // takes them: let go now, pressed again by RestoreModifiers.
    void ReleaseModifiers() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("modifiers release");
        desktop_.modifiersReleased_ = true;
        // Starts afresh, so RestoreModifiers presses only the keys found down by the latest
        // release.
        releasedKeys_.clear();
        for (Key key : {Key::Control, Key::Shift}) {
            if (desktop_.keysDown_.count(key) != 0) releasedKeys_.push_back(key);
        }
        for (Key key : releasedKeys_) desktop_.SendKey(key, false);
    }

    void RestoreModifiers() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("modifiers restore");
        desktop_.modifiersReleased_ = false;
        // Pressing a modifier alone never starts a paste, since HandleKey returns early for
        // Control and Shift.
        for (Key key : releasedKeys_) desktop_.SendKey(key, true);
        releasedKeys_.clear();
    }

    bool KeysLetGo() override {
        std::lock_guard lock(desktop_.mutex_);
        // A key leaves the list once the keyboard no longer shows it down. A Control up sent while
        // frozen therefore keeps this false until the thaw.
        std::erase_if(desktop_.letGo_,
                      [this](Key key) { return desktop_.keysDown_.count(key) == 0; });
        return desktop_.letGo_.empty();
    }

    bool KeysReach(WindowId target) override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.keysBlocked_.count(target) == 0;
    }

    // The chord a window pastes with (Ctrl+V unless set) makes the foreground window read the
    // clipboard, unless another modifier is down (the target then sees another chord and pastes
    // nothing).
    void SendKey(Key key, bool down) override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record(std::string("key ") + kKeyNames[key] + (down ? " down" : " up"));
        // The desktop's own SendKey needs the mutex already held and writes no log entry, which is
        // why the modifier methods can call it without adding key lines.
        desktop_.SendKey(key, down);
    }

    void ReleaseTarget() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("release");
    }

    bool AskTargetCaughtUp(WindowId target) override {
        std::lock_guard lock(desktop_.mutex_);
        // A window that cannot be asked leaves no log entry and does not disturb the ping asked
        // before.
        if (desktop_.answersPings_.count(target) == 0) return false;
        desktop_.Record("ping " + std::to_string(target));
        desktop_.pinged_ = target;
        // A stopped window leaves this false, and SetStopped sets it on resume if this window is
        // still the one asked last.
        desktop_.pingAnswered_ = desktop_.stopped_.count(target) == 0;
        return true;
    }

    bool TargetCaughtUp() override {
        std::lock_guard lock(desktop_.mutex_);
        return desktop_.pingAnswered_;
    }

  private:
    FakeDesktop& desktop_;
    std::vector<Key> releasedKeys_;  // by ReleaseModifiers
};

// A key sent while the keyboard is frozen waits, unseen by the windows and by the keyboard's
// state, until it thaws.
void FakeDesktop::SendKey(Key key, bool down) {
    // Removing the key first keeps it at most once in the list, and a new press cancels the wait
    // for its earlier release.
    std::erase(letGo_, key);
    if (!down) letGo_.push_back(key);
    if (keyboardFrozen_) {
        frozenKeys_.emplace_back(key, down);
        return;
    }
    HandleKey(key, down);
}

// The chord a window pastes with (Ctrl+V unless set) makes the foreground window read the
// clipboard, unless another modifier is down (the target then sees another chord and pastes
// nothing).
void FakeDesktop::HandleKey(Key key, bool down) {
    if (!down) {
        keysDown_.erase(key);
        return;
    }
    keysDown_.insert(key);
    // A chord is judged when its last, non-modifier key goes down, so modifiers have to be sent
    // first.
    if (key == Key::Control || key == Key::Shift) return;
    const bool otherModifiers = modifiersHeld_ && !modifiersReleased_;
    // The thief takes the front before it is read below, so this very chord lands in its window.
    // The exchange clears it, which makes the theft happen once.
    if (focusThief_ != 0) {
        foreground_ = std::exchange(focusThief_, 0);
        Changed();
    }
    const WindowId front = foreground_;
    if (front == 0 || otherModifiers) return;
    const auto program = programs_.find(front);
    const PasteChord chord =
        program == programs_.end() ? PasteChord::CtrlV : program->second.pastesWith;
    const std::vector<Key> keys = ChordKeys(chord);
    // The sets must be equal, not merely overlap: with Control, Shift and V down, a window that
    // pastes with Control and V gets nothing.
    if (std::set<Key>(keys.begin(), keys.end()) != keysDown_) return;
    Paste(front, ChordReadsPrimary(chord));
}

void FakeDesktop::SetKazeloWindow(WindowId window) {
    std::lock_guard lock(mutex_);
    kazelo_ = window;
}

void FakeDesktop::SetKeyboardFrozen(bool frozen) {
    std::lock_guard lock(mutex_);
    keyboardFrozen_ = frozen;
    if (frozen) return;
    // Replayed through HandleKey rather than SendKey, as letGo_ was already updated when the keys
    // were sent. The modifier state and the foreground window are those at the thaw.
    for (const auto& [key, down] : std::exchange(frozenKeys_, {})) HandleKey(key, down);
}

std::set<Key> FakeDesktop::KeysDown() const {
    std::lock_guard lock(mutex_);
    return keysDown_;
}

// Virtual time: steps run in the order of their due time (then of their scheduling), only
// inside RunTimers, on the test's thread.
class FakeDesktop::FakeTimers : public Scheduler {
  public:
    void After(int ms, std::function<void()> step) override {
        // The sequence number keeps steps with the same due time apart and in the order they were
        // scheduled.
        due_.emplace(std::make_pair(now_ + ms, seq_++), std::move(step));
    }
    std::int64_t NowMs() override { return now_; }

    void Run(int ms) {
        const std::int64_t end = now_ + ms;
        // Looks at the queue afresh each time, so steps added by a step also run if they fall due
        // in time. In Run(100) from 0, a step at 30 that calls After(50) gets its successor run at
        // 80; After(80) would leave it at 110 for a later Run.
        while (!due_.empty() && due_.begin()->first.first <= end) {
            auto first = due_.begin();
            // Never moves the clock back, even for a step scheduled with a negative delay.
            now_ = std::max(now_, first->first.first);
            auto step = std::move(first->second);
            // Removed before it runs, so the queue no longer holds the step while it schedules
            // others.
            due_.erase(first);
            step();
        }
        now_ = end;
    }

  private:
    std::int64_t now_ = 0;
    std::uint64_t seq_ = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> due_;
};

void FakeDesktop::FakeInput::ActivateTarget(WindowId target, WindowId own) {
    int delay = 0;
    {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("activate " + std::to_string(target) + " " + std::to_string(own));
        // An attempt on an unknown or closed window is logged but changes nothing.
        if (desktop_.titles_.count(target) == 0) return;
        auto it = desktop_.activationDelay_.find(target);
        if (it != desktop_.activationDelay_.end()) delay = it->second;
        if (delay == 0) {
            desktop_.foreground_ = target;
            desktop_.Changed();
            return;
        }
    }
    // A negative delay means the activation never takes effect.
    if (delay < 0) return;
    desktop_.timers_->After(delay, [this, target] {
        std::lock_guard lock(desktop_.mutex_);
        // The window may have closed during the delay; then the foreground stays as it is.
        if (desktop_.titles_.count(target) != 0) desktop_.foreground_ = target;
        desktop_.Changed();
    });
}

FakeDesktop::FakeDesktop()
    : input_(std::make_unique<FakeInput>(*this)),
      clipboardWriter_(NewClipboard(*this)),
      timers_(std::make_unique<FakeTimers>()) {}

// Defined here, where FakeInput and FakeTimers are complete types, as their unique_ptr members
// need to delete them.
FakeDesktop::~FakeDesktop() = default;

void FakeDesktop::Changed() {
    ++changes_;
    changed_.notify_all();
}

void FakeDesktop::SetWatching(bool watching) {
    std::lock_guard lock(mutex_);
    watching_ = watching;
    Changed();
}

void FakeDesktop::HoldTimeouts(bool held) {
    std::lock_guard lock(mutex_);
    timeoutsHeld_ = held;
}

bool FakeDesktop::WaitUntilWatcherIdle() {
    std::unique_lock lock(mutex_);
    // All three are needed: the source is blocked without a limit, has seen the latest change, and
    // has no Wake pending that would start another step.
    return changed_.wait_for(lock, std::chrono::seconds(5),
                             [&] { return idle_ && changes_ == handled_ && !woken_; });
}

void FakeDesktop::Record(std::string what) {
    log_.push_back({std::move(what)});
}

WindowId FakeDesktop::AddWindow(std::string titleCp932) {
    std::lock_guard lock(mutex_);
    WindowId id = nextId_++;
    titles_[id] = std::move(titleCp932);
    return id;
}

void FakeDesktop::SetTitle(WindowId window, std::string titleCp932) {
    std::lock_guard lock(mutex_);
    auto it = titles_.find(window);
    if (it != titles_.end()) it->second = std::move(titleCp932);
    Changed();
}

// Forgets title, program and process, but what the window pasted stays readable, and settings such
// as its activation delay stay under its id.
void FakeDesktop::CloseWindow(WindowId window) {
    std::lock_guard lock(mutex_);
    titles_.erase(window);
    programs_.erase(window);
    processes_.erase(window);
    destroyed_.insert(window);
    if (foreground_ == window) foreground_ = 0;
    Changed();
}

void FakeDesktop::ReuseWindow(WindowId window, std::string titleCp932) {
    std::lock_guard lock(mutex_);
    programs_.erase(window);
    processes_.erase(window);
    // The id is still in titles_ afterwards, so TakeDestroyed is what shows that the old window is
    // gone.
    destroyed_.insert(window);
    titles_[window] = std::move(titleCp932);
    Changed();
}

void FakeDesktop::SetForeground(WindowId window) {
    std::lock_guard lock(mutex_);
    foreground_ = window;
    Changed();
}

// The order of the checks matters: a stopped window only counts the chord, so refusal, PRIMARY and
// the text itself are decided when it resumes.
void FakeDesktop::Paste(WindowId window, bool primary) {
    if (stopped_.count(window) != 0) {
        ++pendingPastes_[window];
        return;
    }
    if (pastesNothing_.count(window) != 0) {
        Record("paste refused " + std::to_string(window));
        return;
    }
    if (primary && !primaryReached_) {
        // An empty entry, so Pasted still shows that the chord arrived.
        pasted_[window].push_back({});
        Record("paste " + std::to_string(window) + " ");
        return;
    }
    const std::string& text = primary ? primary_ : clipboard_;
    // Counts only reads of what Kazelo itself offers, and not those by its own window.
    if ((primary ? primaryOwned_ : clipboardOwned_) && window != kazelo_) {
        ++fetches_;
        ++requests_;
    }
    // The first read is counted above but inserts nothing. With 50 ms set, one chord gives a fetch
    // now and another at 50, and only then does Pasted grow; if the clipboard was taken in
    // between, the entry is empty.
    if (auto again = readsTwice_.find(window); again != readsTwice_.end()) {
        timers_->After(again->second, [this, window] {
            std::lock_guard lock(mutex_);
            std::string second;
            if (clipboardOwned_) {
                ++fetches_;
                ++requests_;
                second = clipboard_;
            }
            pasted_[window].push_back(second);
            Record("paste " + std::to_string(window) + " " + Hex(second));
        });
        return;
    }
    pasted_[window].push_back(text);
    Record("paste " + std::to_string(window) + " " + Hex(text));
    if (auto ask = asksAfterRead_.find(window); ask != asksAfterRead_.end()) {
        // AskClipboard locks the mutex itself; that works because the step runs later from
        // RunTimers, not inside this call.
        timers_->After(ask->second, [this] { AskClipboard(); });
    }
}

void FakeDesktop::ReachPrimaryLater() {
    // Carries the number of its offer. If offer 2 is made while the timer of offer 1 is pending,
    // that timer finds 1 != 2 and does not mark the new offer as reached too early.
    timers_->After(primaryLag_, [this, offer = primaryOffers_] {
        std::lock_guard lock(mutex_);
        if (offer == primaryOffers_) primaryReached_ = true;
    });
}

void FakeDesktop::SetKeysBlocked(WindowId window) {
    std::lock_guard lock(mutex_);
    keysBlocked_.insert(window);
}

void FakeDesktop::SetProgram(WindowId window, std::vector<std::string> identity,
                             PasteChord pastesWith) {
    std::lock_guard lock(mutex_);
    programs_[window] = {std::move(identity), pastesWith};
}

void FakeDesktop::RestoreTakesFocus(WindowId window) {
    std::lock_guard lock(mutex_);
    restoreFocus_ = window;
}

void FakeDesktop::SetProcess(WindowId window, std::uint32_t pid) {
    std::lock_guard lock(mutex_);
    processes_[window] = pid;
}

void FakeDesktop::SetActivationDelay(WindowId window, int ms) {
    std::lock_guard lock(mutex_);
    activationDelay_[window] = ms;
}

void FakeDesktop::SetStopped(WindowId window, bool stopped) {
    std::lock_guard lock(mutex_);
    if (stopped) {
        stopped_.insert(window);
        return;
    }
    // Has to come before the loop, or Paste would count the pending chords again instead of
    // reading.
    stopped_.erase(window);
    // Each pending chord reads the clipboard as it is now, not as it was when the chord was sent.
    for (int n = std::exchange(pendingPastes_[window], 0); n > 0; --n) Paste(window);
    if (pinged_ == window) pingAnswered_ = true;  // after the chords it was sent before
}

void FakeDesktop::SetAnswersPings(WindowId window) {
    std::lock_guard lock(mutex_);
    answersPings_.insert(window);
}

void FakeDesktop::SetAsksAfterRead(WindowId window, int ms) {
    std::lock_guard lock(mutex_);
    asksAfterRead_[window] = ms;
}

void FakeDesktop::SetReadsTwice(WindowId window, int ms) {
    std::lock_guard lock(mutex_);
    readsTwice_[window] = ms;
}

void FakeDesktop::SetPastesNothing(WindowId window) {
    std::lock_guard lock(mutex_);
    pastesNothing_.insert(window);
}

void FakeDesktop::StealFocusAtNextChord(WindowId window) {
    std::lock_guard lock(mutex_);
    focusThief_ = window;
}

void FakeDesktop::SetHeldModifiers(bool held) {
    std::lock_guard lock(mutex_);
    // Separate from keysDown_: these modifiers block a chord until ReleaseModifiers, and again
    // after RestoreModifiers.
    modifiersHeld_ = held;
}

std::vector<std::string> FakeDesktop::Pasted(WindowId window) const {
    std::lock_guard lock(mutex_);
    auto it = pasted_.find(window);
    return it == pasted_.end() ? std::vector<std::string>{} : it->second;
}

void FakeDesktop::RunTimers(int ms) {
    // Called without the mutex, since the steps lock it themselves and would deadlock otherwise.
    timers_->Run(ms);
}

std::vector<FakeDesktop::Call> FakeDesktop::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void FakeDesktop::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

std::unique_ptr<WindowSource> FakeDesktop::NewWindowSource() {
    // The wait state (idle_, handled_, woken_) belongs to the desktop and is shared by its
    // sources, so it describes one waiting source at a time.
    return std::make_unique<Source>(*this);
}

InputTarget& FakeDesktop::Input() {
    return *input_;
}

Scheduler& FakeDesktop::Timers() {
    return *timers_;
}

}  // namespace kazelo
