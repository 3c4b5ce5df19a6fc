#include "paste_frame.h"

#include <chrono>
#include <thread>
#include <utility>

namespace kazelo {

std::uint32_t OwnThreadId = 0;
std::uint32_t TargetThreadId = 0;

namespace {

// Runs a function when the scope is left, also by an exception.
template <class F>
class OnExit {
  public:
    explicit OnExit(F f) : f_(std::move(f)) {}
    ~OnExit() { f_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

  private:
    F f_;
};

}  // namespace

void PasteToTarget(InputTarget& input, WindowId ownWindow) {
    // One read: the Watcher is paused, so this is the target for the whole delivery.
    input.ActivateTarget(TargetWindow.load(), ownWindow);
    OnExit release([&] { input.ReleaseTarget(); });
    input.SendKey(Key::Control, true);
    input.SendKey(Key::V, true);
    // The keys stay down long enough for slow targets to see the chord.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    input.SendKey(Key::V, false);
    input.SendKey(Key::Control, false);
}

void PasteFrame::Run(const std::function<std::string()>& compose) {
    watcher.Suspend();
    // The Watcher must never stay paused after a click, whatever fails in between.
    OnExit resume([this] { watcher.Resume(); });
    const std::string text = compose();
    clipboard.SetText(text);
    PasteToTarget(input, ownWindow());
}

}  // namespace kazelo
