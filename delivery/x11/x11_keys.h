#pragma once
// Where a key sits in the keyboard layout, for synthetic key events.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "delivery/platform.h"

namespace kazelo::x11 {

// The keycode that gives `wanted` at the base level of layout `active`; else the first keycode
// that gives it in any other layout (a Latin v for Ctrl+V under a Cyrillic or Greek layout, as
// applications match shortcuts); 0 when no key gives it. Only keycodes up to 255 count: the
// core protocol and XTest cannot send others.
std::uint8_t FindKeycode(xkb_keymap* keymap, xkb_keysym_t wanted, xkb_layout_index_t active);

// The keycodes of the keys of every paste chord.
struct PasteKeys {
    std::uint8_t control = 0;
    std::uint8_t shift = 0;
    std::uint8_t v = 0;
    std::uint8_t insert = 0;
    std::uint8_t y = 0;

    std::uint8_t For(Key key) const;
};

// The keys of Control_L, Shift_L, v, Insert and y. A keymap without a Latin letter at all (a
// Cyrillic layout alone) gets the key in that letter's position on a PC keyboard, which is what
// applications then read as Ctrl+V; likewise the others.
PasteKeys FindPasteKeys(xkb_keymap* keymap, xkb_layout_index_t active);

}  // namespace kazelo::x11
