#pragma once
// The evdev codes (linux/input-event-codes.h) of the paste chords' keys, for the backends that
// type through the compositor by key position: KWin's fake input and GNOME Shell's virtual
// keyboard. The session's layout maps them; these positions hold Control, Shift, V, Insert
// and Y in the common Latin layouts.
#include <cstdint>

#include "delivery/platform.h"

namespace kazelo {

inline constexpr KeyTable<std::uint32_t> kEvdevKeyCodes{{29, 42, 47, 110, 21}};

}  // namespace kazelo
