#include "delivery/x11_backend.h"

#include "delivery/x11/x11_input.h"
#include "delivery/x11/x11_window_source.h"
#include "qt_clipboard.h"

namespace kazelo {

namespace {

class X11Backend : public DeliveryBackend {
  public:
    X11Backend() : input_(x11::NewInputTarget()), clipboard_(NewQtClipboardWriter()) {}

    // Each call opens a connection of its own: the Watcher's thread never shares one.
    std::unique_ptr<WindowSource> NewWindowSource() override { return x11::NewWindowSource(); }
    InputTarget& Input() override { return *input_; }
    ClipboardWriter& Clipboard() override { return *clipboard_; }

  private:
    std::unique_ptr<InputTarget> input_;
    std::unique_ptr<ClipboardWriter> clipboard_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace kazelo
