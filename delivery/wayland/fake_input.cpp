// Keys through KWin's org_kde_kwin_fake_input: KWin feeds them through its own keyboard state
// and layout, as if typed on the user's keyboard.
#include <wayland-client.h>

#include "desktop.h"
#include "fake-input-client-protocol.h"
#include "keyboard.h"

namespace kazelo::wayland {

namespace {

// evdev codes; KWin maps them with the session's layout, in which these keys are Control,
// Shift, V, Insert and Y in the common Latin layouts.
std::uint32_t EvdevCode(Key key) {
    switch (key) {
        case Key::Control:
            return 29;  // KEY_LEFTCTRL
        case Key::Shift:
            return 42;  // KEY_LEFTSHIFT
        case Key::V:
            return 47;
        case Key::Insert:
            return 110;
        case Key::Y:
            return 21;
    }
    return 0;
}
constexpr std::uint32_t kKeyboardKeySince = 4;

class FakeInputKeyboard : public Keyboard {
  public:
    explicit FakeInputKeyboard(org_kde_kwin_fake_input* input) : input_(input) {
        org_kde_kwin_fake_input_authenticate(input_, "Kazelo", "Paste into the window in use");
    }
    ~FakeInputKeyboard() override { org_kde_kwin_fake_input_destroy(input_); }

    void SendKey(Key key, bool down) override {
        org_kde_kwin_fake_input_keyboard_key(input_, EvdevCode(key), down ? 1 : 0);
    }

    // KWin offers no way to read or lift the keys the user holds.
    void ReleaseModifiers() override {}
    void RestoreModifiers() override {}

  private:
    org_kde_kwin_fake_input* input_;
};

}  // namespace

std::unique_ptr<Keyboard> NewFakeInputKeyboard(Desktop& desktop) {
    const Global* global = desktop.Find("org_kde_kwin_fake_input");
    if (global == nullptr || global->version < kKeyboardKeySince) return nullptr;
    auto* input = static_cast<org_kde_kwin_fake_input*>(
        desktop.Bind("org_kde_kwin_fake_input", &org_kde_kwin_fake_input_interface, 4));
    return std::make_unique<FakeInputKeyboard>(input);
}

}  // namespace kazelo::wayland
