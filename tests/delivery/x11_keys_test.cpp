#include "delivery/x11/x11_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kazelo::x11 {
namespace {

// Keymaps compiled from the system's layout data, as an X server would load them.
class Keymap {
  public:
    Keymap(const char* layout, const char* variant) {
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~Keymap() {
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    xkb_keymap* get() const { return keymap_; }

  private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

TEST(X11Keys, FindsControlAndVInTheActiveLayout) {
    // evdev keycodes: Control_L 37; the QWERTY V key 55; Dvorak's v sits on QWERTY's "." (60).
    struct Case {
        const char* layout;
        const char* variant;
        xkb_layout_index_t active;
        xkb_keysym_t sym;
        int keycode;
    };
    const std::vector<Case> cases = {
        {"us", "", 0, XKB_KEY_Control_L, 37},
        {"us", "", 0, XKB_KEY_v, 55},
        {"us", "dvorak", 0, XKB_KEY_v, 60},
        {"jp", "", 0, XKB_KEY_v, 55},
        {"us,us", ",dvorak", 1, XKB_KEY_v, 60},  // the second layout is the active one
        {"ru", "", 0, XKB_KEY_v, 0},             // no Latin v at all
        {"ru,us", "", 0, XKB_KEY_v, 55},         // Cyrillic active: the Latin v of the other
        {"us(dvorak),ru", "", 1, XKB_KEY_v, 60},
        {"us", "", 0, XKB_KEY_Cyrillic_a, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.variant);
        Keymap keymap(c.layout, c.variant);
        ASSERT_NE(keymap.get(), nullptr);
        EXPECT_EQ(FindKeycode(keymap.get(), c.sym, c.active), c.keycode);
    }
}

TEST(X11Keys, PasteChordsHaveKeysInEveryLayout) {
    struct Case {
        const char* layout;
        xkb_layout_index_t active;
        int control, shift, v, insert, y;
    };
    for (const Case& c :
         std::vector<Case>{{"us", 0, 37, 50, 55, 118, 29},
                           {"us(dvorak)", 0, 37, 50, 60, 118, 28},
                           {"ru", 0, 37, 50, 55, 118, 29},  // the letters' places on the keyboard
                           {"ru,us(dvorak)", 0, 37, 50, 60, 118, 28}}) {
        SCOPED_TRACE(c.layout);
        Keymap keymap(c.layout, "");
        ASSERT_NE(keymap.get(), nullptr);
        const PasteKeys keys = FindPasteKeys(keymap.get(), c.active);
        EXPECT_EQ(keys.control, c.control);
        EXPECT_EQ(keys.shift, c.shift);
        EXPECT_EQ(keys.v, c.v);
        EXPECT_EQ(keys.insert, c.insert);
        EXPECT_EQ(keys.y, c.y);
        EXPECT_EQ(keys.For(Key::Insert), c.insert);
    }
}

}  // namespace
}  // namespace kazelo::x11
