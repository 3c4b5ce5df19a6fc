#pragma once
// Which of Qt's platforms Kazelo runs on, and the delivery backend for it.
#include <QString>
#include <memory>
#include <string>

#include "delivery/platform.h"

namespace kazelo {

// Before the QApplication exists: whether there is a desktop to show the window on (an X
// display or a Wayland compositor named or at its default place, a platform the user chose,
// or Windows). Without one Qt would abort the program.
bool HasDesktop();

// Before the QApplication exists: in a Wayland session whose compositor offers the protocols
// Kazelo needs, or in GNOME Shell with Kazelo's extension enabled, Qt's "wayland" platform; without
// them, when an X server (XWayland) is there, Qt's "xcb" platform. A platform the user chose
// (QT_QPA_PLATFORM) is kept.
void ChoosePlatform();

// The backend for Qt's platform, and what the user must do once so that Kazelo reaches the
// windows it cannot reach with it (UTF-8, for one box at the start; empty when nothing).
struct PlatformBackend {
    std::unique_ptr<DeliveryBackend> backend;
    std::string advice;
};

// The backend for Qt's platform once the QApplication exists; none when there is none.
// On "xcb" inside a Wayland session Kazelo reaches only the X11 windows: the status line says
// so while another window is in front.
// On GNOME without Kazelo's shell extension, Kazelo runs on "xcb" and the status line names
// the extension while a Wayland window is in front; the advice says how to enable it.
PlatformBackend BackendForPlatform(const QString& platform);

}  // namespace kazelo
