#pragma once
// The keymap of Kazelo's virtual keyboard: a US layout, so that it has the keys of every paste
// chord, and where they are in it.
#include <cstdint>
#include <string>

#include "delivery/platform.h"

namespace kazelo::wayland {

struct Keymap {
    std::string text;  // XKB keymap in text form (format xkb_v1)
    // evdev codes of the paste chords' keys
    std::uint32_t control = 0;  // Control_L
    std::uint32_t shift = 0;    // Shift_L
    std::uint32_t v = 0;
    std::uint32_t insert = 0;
    std::uint32_t y = 0;
    std::uint32_t controlMask = 0;  // the Control modifier in the keymap's modifier masks
    std::uint32_t shiftMask = 0;

    std::uint32_t CodeFor(Key key) const;
    // The modifier mask that `key` adds while held (0 for a key that is no modifier).
    std::uint32_t MaskFor(Key key) const;
};

// Throws std::runtime_error when xkbcommon cannot compile the layout.
Keymap UsKeymap();

// The keymap goes to the compositor as a file: a memory file of `text` and a zero byte, whose
// size is text.size() + 1. The caller closes it. Throws std::runtime_error when it cannot.
int KeymapFile(const std::string& text);

}  // namespace kazelo::wayland
