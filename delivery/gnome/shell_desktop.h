#pragma once
// Kazelo's delivery on GNOME Shell (Wayland) through its extension (bridge.h): the Watcher's
// window source and the input target. No Qt here; the clipboard and the glue are in
// gnome_backend.cpp.
#include <functional>
#include <memory>

#include "delivery/platform.h"

namespace kazelo::gnome {

// Kazelo's own windows, all reported under the id of its main window (thread-safe), and the
// process they belong to.
struct OwnWindows {
    std::function<WindowId()> id;
    std::uint32_t pid = 0;
};

// The shell numbers windows from 1 on and Qt numbers Kazelo's own windows the same way: the
// shell's numbers are reported shifted, clear of Kazelo's.
inline constexpr WindowId kShellIdBase = 0x100000;

// A source on a connection of its own: the shell's Changed signal wakes the Watcher. nullptr
// without a session bus.
std::unique_ptr<WindowSource> NewShellWindowSource(OwnWindows own);

// Activation and keys through the extension, on the GUI thread. `clipboardSettled` tells when
// the shell has taken the text just put on the clipboard, or has had its time to (see
// gnome_backend.cpp): the target is
// asked to the front only then, as the shell accepts the clipboard only from the client that
// has the keyboard focus. nullptr without a session bus.
std::unique_ptr<InputTarget> NewShellInput(OwnWindows own, std::function<bool()> clipboardSettled);

}  // namespace kazelo::gnome
