#include "xwayland_primary.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <utility>

namespace kazelo::wayland {

XWaylandPrimary::XWaylandPrimary(std::string display) : display_(std::move(display)) {}

XWaylandPrimary::~XWaylandPrimary() {
    Drop();
}

void XWaylandPrimary::Drop() {
    if (x_ != nullptr) xcb_disconnect(x_);
    x_ = nullptr;
}

// XFixes tells every change of PRIMARY's owner, with the new owner (None when it is given up):
// the window manager's taking of it is seen without asking the server again and again.
bool XWaylandPrimary::Connect() {
    tried_ = true;
    if (display_.empty()) return false;
    x_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(x_) != 0) {
        Drop();
        return false;
    }
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(x_, &xcb_xfixes_id);
    if (fixes == nullptr || !fixes->present) {
        Drop();
        return false;
    }
    notifyEvent_ = static_cast<std::uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // The version must be asked before any other XFixes request.
    std::free(xcb_xfixes_query_version_reply(
        x_, xcb_xfixes_query_version(x_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    constexpr char kPrimary[] = "PRIMARY";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 1, sizeof kPrimary - 1, kPrimary), nullptr);
    if (atom == nullptr || atom->atom == XCB_NONE) {
        std::free(atom);
        Drop();
        return false;
    }
    primary_ = atom->atom;
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    xcb_xfixes_select_selection_input(x_, root, primary_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    return true;
}

void XWaylandPrimary::Expect() {
    if (!tried_ && !Connect()) return;
    if (x_ == nullptr) return;
    // A round trip: the selection of events (the first time) is in force, and the changes of
    // owner that came before this are read and dropped.
    std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));
    TakeEvents();
    reached_ = false;
}

void XWaylandPrimary::TakeEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
        if ((event->response_type & 0x7F) == notifyEvent_) {
            auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            if (notify->selection == primary_) reached_ = notify->owner != XCB_NONE;
        }
        std::free(event);
    }
}

bool XWaylandPrimary::Reached() {
    if (x_ == nullptr) return true;
    if (xcb_connection_has_error(x_) != 0) {
        Drop();  // the X server went away: nobody is left to wait for
        return true;
    }
    TakeEvents();
    return reached_;
}

}  // namespace kazelo::wayland
