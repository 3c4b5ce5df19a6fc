#pragma once
// Where a key sits in the keyboard layout, for synthetic key events.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace kazelo::x11 {

// The keycode that gives `wanted` at the base level of layout `active`; else the first keycode
// that gives it in any other layout (a Latin v for Ctrl+V under a Cyrillic or Greek layout, as
// applications match shortcuts); 0 when no key gives it. Only keycodes up to 255 count: the
// core protocol and XTest cannot send others.
std::uint8_t FindKeycode(xkb_keymap* keymap, xkb_keysym_t wanted, xkb_layout_index_t active);

struct CtrlVKeys {
    std::uint8_t control = 0;
    std::uint8_t v = 0;
};

// The keys of Control_L and v for Ctrl+V. A keymap without a Latin v at all (a Cyrillic layout
// alone) gets the key in the V position of a PC keyboard, which is what applications then read
// as Ctrl+V; likewise Control_L.
CtrlVKeys FindCtrlV(xkb_keymap* keymap, xkb_layout_index_t active);

}  // namespace kazelo::x11
