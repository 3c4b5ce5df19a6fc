#pragma once
// The delivery backend of a Kazelo running on Wayland (Qt's "wayland" platform): window sources,
// input and the clipboard through the compositor's protocols for such tools (wlroots' or KWin's)
// on a connection of Kazelo's own. Call on the GUI thread once the QGuiApplication exists and
// before Kazelo's window is created: Kazelo's windows are recognised by their app_id, which this
// sets (the desktop file's name, "kazelo", unless the application already set one).
// nullptr when the compositor does not offer what Kazelo needs.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeWaylandBackend();

}  // namespace kazelo
