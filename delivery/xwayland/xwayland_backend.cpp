/*
 * Wraps a new X11 backend in the reach layer; an empty title leaves ReachableOnly's own default in
 * force.
 */
#include "delivery/xwayland/xwayland_backend.h"

#include "delivery/x11/x11_backend.h"
#include "delivery/xwayland/xwayland_reach.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeXWaylandBackend(const std::string& outsideTitle) {
    if (outsideTitle.empty()) return ReachableOnly(MakeX11Backend());
    return ReachableOnly(MakeX11Backend(), outsideTitle);
}

}  // namespace kazelo
