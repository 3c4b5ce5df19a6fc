#include <optional>

#include "bridge.h"
#include "delivery/evdev_keys.h"
#include "shell_desktop.h"

namespace kazelo::gnome {

namespace {

class ShellInput : public InputTarget {
  public:
    ShellInput(std::unique_ptr<Bridge> bridge, OwnWindows own, std::function<bool()> settled)
        : bridge_(std::move(bridge)), own_(std::move(own)), settled_(std::move(settled)) {}

    // Sent at once when the shell has the clipboard's text already, else by TargetHasFocus.
    void ActivateTarget(WindowId target, WindowId own) override {
        if (target == 0 || target == own) return;
        pending_ = target;
        SendPending();
    }

    bool TargetHasFocus(WindowId target) override {
        if (pending_ != 0) {
            SendPending();
            return false;
        }
        const std::optional<Focus> focus = bridge_->FocusedWindow();
        return focus && kShellIdBase + focus->id == target && focus->pid != own_.pid;
    }

    // The shell's virtual keyboard cannot let go of keys that another keyboard holds: the
    // user's modifiers stay as they are.
    void ReleaseModifiers() override {}
    void RestoreModifiers() override {}

    // Keys of the shell's virtual keyboard by position (evdev code), so that the chord is the
    // same whatever the input source.
    void SendKey(Key key, bool down) override { bridge_->Key(kEvdevKeyCodes[key], down); }

    void ReleaseTarget() override { pending_ = 0; }

  private:
    void SendPending() {
        if (!settled_()) return;
        if (pending_ > kShellIdBase) bridge_->Activate(pending_ - kShellIdBase);
        pending_ = 0;
    }

    std::unique_ptr<Bridge> bridge_;
    OwnWindows own_;
    std::function<bool()> settled_;
    WindowId pending_ = 0;  // a target to ask to the front once the clipboard has settled
};

}  // namespace

std::unique_ptr<InputTarget> NewShellInput(OwnWindows own, std::function<bool()> settled) {
    auto bridge = Bridge::Open();
    if (!bridge) return nullptr;
    return std::make_unique<ShellInput>(std::move(bridge), std::move(own), std::move(settled));
}

}  // namespace kazelo::gnome
