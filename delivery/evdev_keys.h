#pragma once
// The evdev codes of the paste chords' keys, for the backends that type through the compositor
// by key position: KWin's fake input and GNOME Shell's virtual keyboard. The session's layout
// maps them; these positions hold Control, Shift, V, Insert and Y in the common Latin layouts.
// Kazelo's GNOME Shell extension presses only these codes (KAZELO_PASTE_KEYS in
// data/gnome-shell/kazelo-bridge@kazelo/bridge.js); a unit test holds it to this table.
#include <linux/input-event-codes.h>

#include <cstdint>

#include "delivery/platform.h"

namespace kazelo {

inline constexpr KeyTable<std::uint32_t> kEvdevKeyCodes{
    {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_V, KEY_INSERT, KEY_Y}};

}  // namespace kazelo
