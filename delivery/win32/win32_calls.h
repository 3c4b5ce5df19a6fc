#pragma once
// The window calls of Windows behind Kazelo's platform interfaces. The clipboard is written
// through Qt on Windows as well (see qt/qt_clipboard.h).
#include <memory>

#include "delivery/platform.h"

namespace kazelo::win32 {

std::unique_ptr<WindowSource> NewWindowSource();
std::unique_ptr<InputTarget> NewInputTarget();

}  // namespace kazelo::win32
