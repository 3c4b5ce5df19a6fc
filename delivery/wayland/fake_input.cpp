// Keys through KWin's org_kde_kwin_fake_input: KWin feeds them through its own keyboard state
// and layout, as if typed on the user's keyboard.
#include <wayland-client.h>

#include "delivery/evdev_keys.h"
#include "desktop.h"
#include "fake-input-client-protocol.h"
#include "keyboard.h"

namespace kazelo::wayland {

namespace {

constexpr std::uint32_t kKeyboardKeySince = 4;

class FakeInputKeyboard : public Keyboard {
  public:
    explicit FakeInputKeyboard(org_kde_kwin_fake_input* input) : input_(input) {
        org_kde_kwin_fake_input_authenticate(input_, "Kazelo", "Paste into the window in use");
    }
    ~FakeInputKeyboard() override { org_kde_kwin_fake_input_destroy(input_); }

    void SendKey(Key key, bool down) override {
        org_kde_kwin_fake_input_keyboard_key(input_, kEvdevKeyCodes[key], down ? 1 : 0);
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
