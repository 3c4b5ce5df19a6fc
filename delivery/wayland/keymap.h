#pragma once
// The keymap of Kazelo's virtual keyboard: a US layout, so that it has the keys of every paste
// chord, and where they are in it.
#include <cstdint>
#include <string>

#include "delivery/platform.h"

namespace kazelo::wayland {

struct Keymap {
    std::string text;               // XKB keymap in text form (format xkb_v1)
    KeyTable<std::uint32_t> codes;  // evdev codes of the paste chords' keys
    // The modifier mask that each key adds while held (0 for the keys that are no modifiers).
    KeyTable<std::uint32_t> masks;
};

// Throws std::runtime_error when xkbcommon cannot compile the layout.
Keymap UsKeymap();

// The keymap goes to the compositor as a file: a memory file of `text` and a zero byte, whose
// size is text.size() + 1. The caller closes it. Throws std::runtime_error when it cannot.
int KeymapFile(const std::string& text);

}  // namespace kazelo::wayland
