#include "delivery/x11_backend.h"

#include "delivery/x11/x11_input.h"
#include "delivery/x11/x11_window_source.h"
#include "qt_backend.h"

namespace kazelo {

// Each window source opens a connection of its own: the Watcher's thread never shares one.
std::unique_ptr<DeliveryBackend> MakeX11Backend() {
    return MakeQtBackend(x11::NewInputTarget(), [] { return x11::NewWindowSource(); });
}

}  // namespace kazelo
