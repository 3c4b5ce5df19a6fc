#include <optional>

#include "bridge.h"
#include "shell_desktop.h"

namespace kazelo::gnome {

namespace {

// Kazelo's keys and their evdev codes (linux/input-event-codes.h).
struct KeyCode {
    Key key;
    std::uint32_t code;
};
constexpr KeyCode kKeyCodes[] = {
    {Key::Control, 29},  // KEY_LEFTCTRL
    {Key::V, 47},        // KEY_V
};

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

    void SendKey(Key key, bool down) override {
        if (const std::uint32_t code = EvdevCode(key); code != 0) bridge_->Key(code, down);
    }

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

std::uint32_t EvdevCode(Key key) {
    for (const KeyCode& entry : kKeyCodes) {
        if (entry.key == key) return entry.code;
    }
    return 0;
}

std::unique_ptr<InputTarget> NewShellInput(OwnWindows own, std::function<bool()> settled) {
    auto bridge = Bridge::Open();
    if (!bridge) return nullptr;
    return std::make_unique<ShellInput>(std::move(bridge), std::move(own), std::move(settled));
}

}  // namespace kazelo::gnome
