/*
 * Simulates a desktop in memory: window sources, an input target and a clipboard writer are thin
 * views that all work on one FakeDesktop. Each view holds a plain reference and takes the
 * desktop's single mutex for the whole call, so the log order matches the order in which the state
 * changed. Calls through the views are logged, while the setup calls, such as AddWindow or
 * SetForeground, change state silently. The desktop must outlive every source that NewWindowSource
 * hands out.
 */
#include "fake_desktop.h"

#include <cstdio>
#include <utility>

#include "texts/cp932.h"
#include "texts/kazelo_error.h"

namespace kazelo {

namespace {

// The longest title a window source hands out, in bytes.
constexpr std::size_t kTitleBytes = 34;

std::string Hex(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    char pair[3];
    // The bytes must be unsigned: a signed 0x82 would widen to ffffff82, and the three-byte buffer
    // would keep only "ff".
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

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
        // The cut happens on reading, so titles_ keeps the full text that the test set.
        return std::string(Cp932Prefix(it->second, kTitleBytes));
    }

  private:
    FakeDesktop& desktop_;
};

class FakeDesktop::FakeInput : public InputTarget {
  public:
    explicit FakeInput(FakeDesktop& desktop) : desktop_(desktop) {}

    void ActivateTarget(WindowId target, WindowId own) override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("activate " + std::to_string(target) + " " + std::to_string(own));
        // An unknown or closed target is logged but leaves the foreground as it was; `own` only
        // reaches the log.
        if (desktop_.titles_.count(target) != 0) desktop_.foreground_ = target;
    }

    void SendKey(Key key, bool down) override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record(std::string("key ") + (key == Key::Control ? "Control" : "V") +
                        (down ? " down" : " up"));
    }

    void ReleaseTarget() override {
        std::lock_guard lock(desktop_.mutex_);
        desktop_.Record("release");
    }

  private:
    FakeDesktop& desktop_;
};

class FakeDesktop::FakeClipboard : public ClipboardWriter {
  public:
    explicit FakeClipboard(FakeDesktop& desktop) : desktop_(desktop) {}

    void SetText(const std::string& cp932) override {
        std::lock_guard lock(desktop_.mutex_);
        if (desktop_.clipboardBusy_) {
            // The failed attempt is logged before the throw, and clipboard_ keeps its earlier
            // bytes.
            desktop_.Record("clipboard busy");
            throw KazeloError("クリップボードを開くことができません");
        }
        desktop_.Record("clipboard " + Hex(cp932));
        desktop_.clipboard_ = cp932;
    }

  private:
    FakeDesktop& desktop_;
};

FakeDesktop::FakeDesktop()
    : input_(std::make_unique<FakeInput>(*this)),
      clipboardWriter_(std::make_unique<FakeClipboard>(*this)) {}

// Defined here because unique_ptr needs the complete FakeInput and FakeClipboard to delete them;
// the header only declares them.
FakeDesktop::~FakeDesktop() = default;

// Takes no lock itself: the callers hold mutex_, and std::mutex cannot be locked twice by one
// thread.
void FakeDesktop::Record(std::string what) {
    log_.push_back({std::chrono::steady_clock::now(), std::move(what)});
}

WindowId FakeDesktop::AddWindow(std::string titleCp932) {
    std::lock_guard lock(mutex_);
    // Ids only count up, so the id of a closed window is not handed out again.
    WindowId id = nextId_++;
    titles_[id] = std::move(titleCp932);
    return id;
}

void FakeDesktop::SetTitle(WindowId window, std::string titleCp932) {
    std::lock_guard lock(mutex_);
    auto it = titles_.find(window);
    // Looked up with find rather than [], which would bring a closed window back to life.
    if (it != titles_.end()) it->second = std::move(titleCp932);
}

void FakeDesktop::CloseWindow(WindowId window) {
    std::lock_guard lock(mutex_);
    titles_.erase(window);
    if (foreground_ == window) foreground_ = 0;
}

void FakeDesktop::SetForeground(WindowId window) {
    std::lock_guard lock(mutex_);
    // Unlike ActivateTarget, this accepts an id that has no window; its title then reads empty.
    foreground_ = window;
}

void FakeDesktop::SetClipboardBusy(bool busy) {
    std::lock_guard lock(mutex_);
    clipboardBusy_ = busy;
}

std::string FakeDesktop::ClipboardBytes() const {
    std::lock_guard lock(mutex_);
    return clipboard_;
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
    return std::make_unique<Source>(*this);
}

InputTarget& FakeDesktop::Input() {
    return *input_;
}

ClipboardWriter& FakeDesktop::Clipboard() {
    return *clipboardWriter_;
}

}  // namespace kazelo
