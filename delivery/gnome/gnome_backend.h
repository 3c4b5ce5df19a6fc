#pragma once
// The delivery backend of a Kazelo on Qt's "wayland" platform in GNOME Shell, through Kazelo's
// shell extension (data/gnome-shell). Call on the GUI thread once the QGuiApplication exists.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

// nullptr when the extension does not answer on the session bus.
std::unique_ptr<DeliveryBackend> MakeGnomeBackend();

// Before the QApplication exists: whether Kazelo's extension answers on the session bus.
bool GnomeBridgeRunning();

// What the user does to let Kazelo reach Wayland windows on GNOME (UTF-8, for the one box);
// empty when there is nothing to do (the extension runs, or this is not GNOME Shell).
std::string GnomeAdvice();

}  // namespace kazelo
