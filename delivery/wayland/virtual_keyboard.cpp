// Keys through zwp_virtual_keyboard_v1: a keyboard device of Kazelo's own in the seat, with a
// keymap that Kazelo uploads. The compositor makes it the seat's keyboard while it types, so the
// target sees this keyboard's keymap and modifiers, not those of the user's keyboard.
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <stdexcept>

#include "desktop.h"
#include "keyboard.h"
#include "keymap.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace kazelo::wayland {

namespace {

constexpr std::uint32_t kKeymapFormatXkbV1 = 1;  // wl_keyboard.keymap_format.xkb_v1
constexpr std::uint32_t kReleased = 0;           // wl_keyboard.key_state
constexpr std::uint32_t kPressed = 1;

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class VirtualKeyboard : public Keyboard {
  public:
    VirtualKeyboard(zwp_virtual_keyboard_manager_v1* manager, zwp_virtual_keyboard_v1* keyboard,
                    Keymap keymap)
        : manager_(manager), keyboard_(keyboard), keymap_(std::move(keymap)) {
        const int fd = KeymapFile(keymap_.text);
        zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkbV1, fd,
                                       static_cast<std::uint32_t>(keymap_.text.size() + 1));
        close(fd);  // the request carries a duplicate
    }

    ~VirtualKeyboard() override {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        zwp_virtual_keyboard_manager_v1_destroy(manager_);
    }

    // The compositor keeps no modifier state for a virtual keyboard from its keys: Kazelo sends
    // the state that goes with each key itself.
    void SendKey(Key key, bool down) override {
        zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), keymap_.CodeFor(key),
                                    down ? kPressed : kReleased);
        if (const std::uint32_t mask = keymap_.MaskFor(key)) {
            modifiers_ = down ? modifiers_ | mask : modifiers_ & ~mask;
            zwp_virtual_keyboard_v1_modifiers(keyboard_, modifiers_, 0, 0, 0);
        }
    }

    // This keyboard holds no modifier but the Control it pressed itself, and while it types it
    // is the seat's keyboard: the user's held keys do not reach the target with the chord. Its
    // own state is made clean, in case a delivery was cut off with Control down.
    void ReleaseModifiers() override {
        modifiers_ = 0;
        zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    }
    void RestoreModifiers() override {}

  private:
    zwp_virtual_keyboard_manager_v1* manager_;
    zwp_virtual_keyboard_v1* keyboard_;
    Keymap keymap_;
    std::uint32_t modifiers_ = 0;  // the masks of the modifiers this keyboard holds down
};

}  // namespace

std::unique_ptr<Keyboard> NewVirtualKeyboard(Desktop& desktop) {
    if (desktop.Seat() == nullptr) return nullptr;
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(desktop.Bind(
        "zwp_virtual_keyboard_manager_v1", &zwp_virtual_keyboard_manager_v1_interface, 1));
    if (manager == nullptr) return nullptr;
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, desktop.Seat());
    return std::make_unique<VirtualKeyboard>(manager, keyboard, UsKeymap());
}

}  // namespace kazelo::wayland
