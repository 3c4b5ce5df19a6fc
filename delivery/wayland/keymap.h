#pragma once
// The keymap of Kazelo's virtual keyboard: a US layout, so that it has Control_L and v, and
// where they are in it.
#include <cstdint>
#include <string>

namespace kazelo::wayland {

struct Keymap {
    std::string text;                  // XKB keymap in text form (format xkb_v1)
    std::uint32_t control = 0;         // evdev code of Control_L
    std::uint32_t v = 0;               // evdev code of v
    std::uint32_t controlMask = 0;     // the Control modifier in the keymap's modifier masks
};

// Throws std::runtime_error when xkbcommon cannot compile the layout.
Keymap UsKeymap();

// The keymap goes to the compositor as a file: a memory file of `text` and a zero byte, whose
// size is text.size() + 1. The caller closes it. Throws std::runtime_error when it cannot.
int KeymapFile(const std::string& text);

}  // namespace kazelo::wayland
