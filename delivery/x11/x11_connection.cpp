#include "x11_connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

namespace kazelo::x11 {

namespace {

// Frees an xcb reply when it goes out of scope.
template <class T>
struct Reply {
    T* p = nullptr;
    explicit Reply(T* reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

XConnection::XConnection(const char* display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection_)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem > 0) root_ = it.data->root;

    // Ask for all atoms at once, then collect the answers: one round trip.
    const std::pair<const char*, xcb_atom_t*> names[] = {
        {"_NET_SUPPORTING_WM_CHECK", &atoms_.netSupportingWmCheck},
        {"_NET_SUPPORTED", &atoms_.netSupported},
        {"_NET_ACTIVE_WINDOW", &atoms_.netActiveWindow},
        {"_NET_WM_NAME", &atoms_.netWmName},
        {"_NET_WM_PID", &atoms_.netWmPid},
        {"UTF8_STRING", &atoms_.utf8String},
        {"WM_STATE", &atoms_.wmState},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, atom] : names) {
        cookies.push_back(xcb_intern_atom(connection_, 0, std::strlen(name), name));
    }
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply reply(xcb_intern_atom_reply(connection_, cookies[i], nullptr));
        if (reply) *names[i].second = reply->atom;
    }
}

XConnection::~XConnection() {
    xcb_disconnect(connection_);
}

bool XConnection::Ok() const {
    return xcb_connection_has_error(connection_) == 0 && root_ != XCB_NONE;
}

std::optional<Property> XConnection::Get(xcb_window_t window, xcb_atom_t property,
                                         std::uint32_t maxBytes) {
    if (!Ok() || window == XCB_NONE || property == XCB_NONE) return std::nullopt;
    xcb_get_property_cookie_t cookie = xcb_get_property(
        connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4);
    xcb_generic_error_t* error = nullptr;
    Reply reply(xcb_get_property_reply(connection_, cookie, &error));
    std::free(error);
    if (!reply || reply->type == XCB_NONE) return std::nullopt;
    Property out;
    out.type = reply->type;
    out.format = reply->format;
    const int length = xcb_get_property_value_length(reply.p);
    out.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.p)),
                     static_cast<std::size_t>(std::max(length, 0)));
    return out;
}

std::optional<std::uint32_t> XConnection::GetCard32(xcb_window_t window, xcb_atom_t property) {
    auto value = Get(window, property, 4);
    if (!value || value->format != 32 || value->bytes.size() < 4) return std::nullopt;
    std::uint32_t out;
    std::memcpy(&out, value->bytes.data(), 4);
    return out;
}

bool XConnection::EwmhActiveWindowSupported() {
    auto check = GetCard32(root_, atoms_.netSupportingWmCheck);
    if (!check || *check == XCB_NONE) return false;
    // A stale check window (the manager has gone) no longer exists or no longer names itself.
    auto self = GetCard32(*check, atoms_.netSupportingWmCheck);
    if (!self || *self != *check) return false;
    auto supported = Get(root_, atoms_.netSupported, 64 * 1024);
    if (!supported || supported->format != 32) return false;
    const std::size_t count = supported->bytes.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        xcb_atom_t atom;
        std::memcpy(&atom, supported->bytes.data() + 4 * i, 4);
        if (atom == atoms_.netActiveWindow) return true;
    }
    return false;
}

xcb_window_t XConnection::TopLevel(xcb_window_t window) {
    // Depth-limited so that a tree changing under us cannot keep us walking.
    for (int depth = 0; Ok() && window != XCB_NONE && depth < 64; ++depth) {
        if (Get(window, atoms_.wmState, 8)) return window;
        xcb_generic_error_t* error = nullptr;
        Reply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &error));
        std::free(error);
        if (!tree) return XCB_NONE;
        if (tree->parent == root_ || tree->parent == XCB_NONE) return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

xcb_window_t XConnection::Client(xcb_window_t window) {
    // Breadth first: a frame holds its client a level or two down.
    std::deque<std::pair<xcb_window_t, int>> queue{{window, 0}};
    for (int visited = 0; !queue.empty() && Ok() && visited < 256; ++visited) {
        auto [w, depth] = queue.front();
        queue.pop_front();
        if (Get(w, atoms_.wmState, 8)) return w;
        if (depth >= 3) continue;
        xcb_generic_error_t* error = nullptr;
        Reply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), &error));
        std::free(error);
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.p);
        const int count = xcb_query_tree_children_length(tree.p);
        for (int i = 0; i < count; ++i) queue.emplace_back(children[i], depth + 1);
    }
    return window;
}

void XConnection::Drain() {
    if (xcb_connection_has_error(connection_)) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
}

}  // namespace kazelo::x11
