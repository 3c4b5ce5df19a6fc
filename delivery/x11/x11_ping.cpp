#include "x11_ping.h"

#include <cstdlib>
#include <cstring>

namespace kazelo::x11 {

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

}  // namespace

X11Ping::X11Ping(const char* display) : x_(display) {
    if (!x_.Ok()) return;
    protocols_ = Intern(x_.Raw(), "WM_PROTOCOLS");
    ping_ = Intern(x_.Raw(), "_NET_WM_PING");
}

// Programs answer by sending the ping to the root window for SubstructureNotify (and
// SubstructureRedirect, which the window manager holds): whoever selects either there gets it.
// Selected only while an answer is awaited, so that the root's other events do not pile up.
void X11Ping::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    const std::uint32_t mask = on ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0;
    xcb_change_window_attributes(x_.Raw(), x_.Root(), XCB_CW_EVENT_MASK, &mask);
    if (!on) x_.Drain();
}

bool X11Ping::Ask(xcb_window_t client) {
    answered_ = false;
    if (!x_.Ok() || client == XCB_NONE || ping_ == XCB_NONE) return false;
    const std::optional<Property> list = x_.Get(client, protocols_);
    bool takesPart = false;
    for (std::size_t i = 0; list && !takesPart; ++i) {
        const std::optional<std::uint32_t> atom = list->Card32(i);
        if (!atom) break;
        takesPart = *atom == ping_;
    }
    if (!takesPart) return false;
    Listen(true);
    x_.Drain();  // answers to earlier pings
    client_ = client;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = protocols_;
    message.data.data32[0] = ping_;
    message.data.data32[1] = ++stamp_;
    message.data.data32[2] = client;
    // The selection on the root is in place before the ping goes: one connection, in order.
    xcb_send_event(x_.Raw(), 0, client, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x_.Raw());
    return true;
}

bool X11Ping::Answered() {
    if (answered_ || !listening_) return answered_;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_.Raw())) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (m->type == protocols_ && m->format == 32 && m->data.data32[0] == ping_ &&
                m->data.data32[1] == stamp_ && m->data.data32[2] == client_) {
                answered_ = true;
            }
        }
        std::free(event);
    }
    if (answered_) Listen(false);
    return answered_;
}

void X11Ping::Stop() {
    if (x_.Ok()) Listen(false);
}

}  // namespace kazelo::x11
