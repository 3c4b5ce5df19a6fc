#pragma once
// The delivery backend of a Kazelo running on Windows: Win32 window sources and input, and
// the clipboard through Qt. Call on the GUI thread once the QGuiApplication exists.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeWin32Backend();

}  // namespace kazelo
