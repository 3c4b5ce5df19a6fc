/*
 * Combines the Win32 input target and window sources with the clipboard writer that goes through
 * Qt, behind one DeliveryBackend.
 */
#include "delivery/win32_backend.h"

#include "delivery/win32/win32_backend.h"
#include "qt_clipboard.h"

namespace kazelo {

namespace {

class Win32Backend : public DeliveryBackend {
  public:
    Win32Backend() : input_(win32::NewInputTarget()), clipboard_(NewQtClipboardWriter()) {}

    // Each call hands the caller a source to own, while Input and Clipboard lend objects that die
    // with the backend.
    std::unique_ptr<WindowSource> NewWindowSource() override { return win32::NewWindowSource(); }
    InputTarget& Input() override { return *input_; }
    ClipboardWriter& Clipboard() override { return *clipboard_; }

  private:
    std::unique_ptr<InputTarget> input_;
    std::unique_ptr<ClipboardWriter> clipboard_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeWin32Backend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace kazelo
