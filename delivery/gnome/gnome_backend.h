#pragma once
// The delivery backend of a Kazelo on Qt's "wayland" platform in GNOME Shell, through Kazelo's
// shell extension (data/gnome-shell). Call on the GUI thread once the QGuiApplication exists.
#include <memory>

#include "delivery/gnome/advice.h"
#include "delivery/platform.h"

namespace kazelo {

// nullptr when the extension does not serve Kazelo on the session bus (absent, or refusing
// this program: then the reason is on stderr).
std::unique_ptr<DeliveryBackend> MakeGnomeBackend();

// Before the QApplication exists: whether Kazelo's extension serves it on the session bus.
bool GnomeBridgeRunning();

// What the status line says while a Wayland window is in front, and what the user does to let
// Kazelo reach those windows (the one box): the extension for the running GNOME not installed,
// off, out of date, failed, or refusing this Kazelo. Empty when there is nothing to do (the
// extension serves Kazelo, or this is not GNOME Shell).
gnome::Advice GnomeAdvice();

}  // namespace kazelo
