// The desktop-wide key against a real X server ($DISPLAY, a private Xvfb that
// x11_window_source_test.sh starts): held on the root, refused while another client holds it,
// its presses read with Caps Lock on too, other keys not taken.
#include "delivery/x11/x11_global_key.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace kazelo::x11 {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// Xvfb resets itself when its last client goes, and refuses connections meanwhile: one held for
// the whole run keeps it up between the tests' own.
xcb_connection_t* const kKeepsTheServerUp = xcb_connect(nullptr, nullptr);

// Presses keys through XTest on a connection of its own, as a user would.
class Keyboard {
  public:
    Keyboard() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Keyboard() { xcb_disconnect(c_); }
    bool Ok() const { return xcb_connection_has_error(c_) == 0; }

    // The first keycode whose first keysym is `keysym` in the server's core map.
    xcb_keycode_t Code(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        if (map == nullptr) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && found == 0; ++i)
            if (syms[i * map->keysyms_per_keycode] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
        std::free(map);
        return found;
    }
    void Tap(std::initializer_list<xcb_keysym_t> keys) {
        for (xcb_keysym_t k : keys) Send(XCB_KEY_PRESS, Code(k));
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            Send(XCB_KEY_RELEASE, Code(*it));
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

  private:
    void Send(std::uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(c_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_connection_t* c_;
};

// The presses that reach `key` within `ms`: waits for its connection to be readable, and
// reads until the count reaches `expected` or the time is up.
int PressesWithin(GlobalKey& key, int expected, int ms) {
    int presses = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (presses < expected && Clock::now() < end) {
        pollfd fd{key.Descriptor(), POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        ::poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0)));
        presses += key.TakePresses();
    }
    return presses;
}

TEST(X11GlobalKey, HeldOnceAndRefusedToASecondClient) {
    auto first = std::make_unique<GlobalKey>();
    ASSERT_EQ(first->Hold(XKB_KEY_k, kCtrlAlt), GlobalKey::Grab::Held);
    GlobalKey second;
    EXPECT_EQ(second.Hold(XKB_KEY_k, kCtrlAlt), GlobalKey::Grab::Taken);
    first.reset();  // lets it go
    GlobalKey third;
    EXPECT_EQ(third.Hold(XKB_KEY_k, kCtrlAlt), GlobalKey::Grab::Held);
}

TEST(X11GlobalKey, PressesArriveWhateverTheLocksAndOtherKeysDoNot) {
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.Ok());
    GlobalKey key;
    ASSERT_EQ(key.Hold(XKB_KEY_k, kCtrlAlt), GlobalKey::Grab::Held);

    keyboard.Tap({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_k});
    EXPECT_EQ(PressesWithin(key, 1, 5000), 1);

    keyboard.Tap({XKB_KEY_Caps_Lock});  // Caps Lock on
    keyboard.Tap({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_k});
    EXPECT_EQ(PressesWithin(key, 1, 5000), 1);
    keyboard.Tap({XKB_KEY_Caps_Lock});  // and off again

    // K alone and Ctrl+K are the focused window's; then one more Ctrl+Alt+K, so that the wait
    // ends on a key that must come, and nothing else came before it.
    keyboard.Tap({XKB_KEY_k});
    keyboard.Tap({XKB_KEY_Control_L, XKB_KEY_k});
    keyboard.Tap({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_k});
    EXPECT_EQ(PressesWithin(key, 2, 2000), 1);
}

TEST(X11GlobalKey, NoDisplayNoKey) {
    GlobalKey nowhere(":99999");
    EXPECT_EQ(nowhere.Hold(XKB_KEY_k, kCtrlAlt), GlobalKey::Grab::NoConnection);
    EXPECT_EQ(nowhere.Descriptor(), -1);
    GlobalKey key;
    EXPECT_EQ(key.Hold(XKB_KEY_Cyrillic_a, kCtrlAlt), GlobalKey::Grab::NoKey);
}

}  // namespace
}  // namespace kazelo::x11
