/*
 * Registers the Shift_JIS text converter, then builds the Qt backend from the Win32 input target
 * and window source.
 */
#include "delivery/win32/win32_backend.h"

#include "delivery/qt/qt_backend.h"
#include "delivery/win32/win32_calls.h"
#include "win32_text_mime.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeWin32Backend() {
    RegisterShiftJisClipboardText();
    return MakeQtBackend(win32::NewInputTarget(), [] { return win32::NewWindowSource(); });
}

}  // namespace kazelo
