#pragma once
// The clipboard write through Qt, on the GUI thread.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<ClipboardWriter> NewQtClipboardWriter();

}  // namespace kazelo
