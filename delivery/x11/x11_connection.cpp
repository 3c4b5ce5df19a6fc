/*
 * Connects to an X server, finds the root window of the chosen screen and interns the atoms, then
 * answers questions about windows from their properties and the window tree. Property reads all
 * end in GetMany, which sends its requests before it collects any reply. The EWMH queries read the
 * root and let EwmhSupports decide whether the answer counts; TopLevel walks up the tree and
 * Client searches down it, both stopping at a fixed bound. When the connection fails, queries give
 * empty results instead of an error.
 */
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
    // A copy would free the same reply twice.
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

XConnection::XConnection(const char* display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display, &screenNumber);
    // xcb_connect returns a connection object even on failure, so the error state is tested, not
    // the pointer. root_ then stays XCB_NONE.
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
        {"WM_STATE", &atoms_.wmState},
        {"_NET_WM_PID", &atoms_.netWmPid},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, atom] : names) {
        // The 0 has the server create an atom it does not know yet, so a valid atom says nothing
        // about who uses it.
        cookies.push_back(xcb_intern_atom(connection_, 0, std::strlen(name), name));
    }
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply reply(xcb_intern_atom_reply(connection_, cookies[i], nullptr));
        // An atom without a reply stays XCB_NONE, and GetMany then skips requests for it.
        if (reply) *names[i].second = reply->atom;
    }
}

XConnection::~XConnection() {
    // Needed for a failed connection too: xcb still allocated an object for it.
    xcb_disconnect(connection_);
}

bool XConnection::Ok() const {
    return xcb_connection_has_error(connection_) == 0 && root_ != XCB_NONE;
}

std::optional<std::uint32_t> Property::Card32(std::size_t i) const {
    // Value i needs 4 * (i + 1) bytes: with 8 bytes stored, i = 1 is the last value and i = 2
    // gives nothing.
    if (format != 32 || bytes.size() < 4 * (i + 1)) return std::nullopt;
    std::uint32_t out;
    std::memcpy(&out, bytes.data() + 4 * i, 4);
    return out;
}

std::vector<std::optional<Property>> XConnection::GetMany(const std::vector<Request>& requests,
                                                          bool* windowGone) {
    // One entry for each request, even when the connection is down, so callers may index the
    // result unchecked.
    std::vector<std::optional<Property>> out(requests.size());
    if (windowGone != nullptr) *windowGone = false;
    if (!Ok()) return out;
    std::vector<std::optional<xcb_get_property_cookie_t>> cookies;
    for (const Request& r : requests) {
        if (r.window == XCB_NONE || r.property == XCB_NONE) {
            // The empty cookie keeps cookies and requests at the same index.
            cookies.emplace_back();
            continue;
        }
        // The length is counted in 4-byte units, rounded up: 4 bytes ask for 1 unit, 65536 for
        // 16384.
        cookies.emplace_back(xcb_get_property(connection_, 0, r.window, r.property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, (r.maxBytes + 3) / 4));
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!cookies[i]) continue;
        xcb_generic_error_t* error = nullptr;
        Reply reply(xcb_get_property_reply(connection_, *cookies[i], &error));
        if (error != nullptr && error->error_code == XCB_WINDOW && windowGone != nullptr) {
            *windowGone = true;
        }
        std::free(error);
        // Type None is the server's successful reply for a window that lacks the property.
        if (!reply || reply->type == XCB_NONE) continue;
        Property& p = out[i].emplace();
        p.type = reply->type;
        p.format = reply->format;
        const int length = xcb_get_property_value_length(reply.p);
        p.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.p)),
                       static_cast<std::size_t>(std::max(length, 0)));
    }
    return out;
}

std::optional<Property> XConnection::Get(xcb_window_t window, xcb_atom_t property,
                                         std::uint32_t maxBytes) {
    return GetMany({{window, property, maxBytes}})[0];
}

std::optional<std::uint32_t> XConnection::GetCard32(xcb_window_t window, xcb_atom_t property) {
    auto value = Get(window, property, 4);
    return value ? value->Card32() : std::nullopt;
}

std::optional<xcb_window_t> XConnection::EwmhActiveWindow() {
    auto root = GetMany({{root_, atoms_.netSupportingWmCheck, 4},
                         {root_, atoms_.netSupported, 64 * 1024},
                         {root_, atoms_.netActiveWindow, 4}});
    if (!EwmhSupports(root[0], root[1])) return std::nullopt;
    // Two kinds of "no window": XCB_NONE here means that a manager runs but names none, while
    // nullopt above means that no such manager was found.
    return root[2] ? root[2]->Card32().value_or(XCB_NONE) : XCB_NONE;
}

std::optional<xcb_window_t> XConnection::EwmhCheckWindow() {
    auto root =
        GetMany({{root_, atoms_.netSupportingWmCheck, 4}, {root_, atoms_.netSupported, 64 * 1024}});
    if (!EwmhSupports(root[0], root[1])) return std::nullopt;
    return root[0]->Card32();
}

bool XConnection::EwmhSupports(const std::optional<Property>& check,
                               const std::optional<Property>& supported) {
    const auto window = check ? check->Card32() : std::nullopt;
    if (!window || *window == XCB_NONE || !supported) return false;
    bool listed = false;
    // Card32 gives nothing past the last atom, which ends the loop.
    for (std::size_t i = 0; !listed; ++i) {
        const auto atom = supported->Card32(i);
        if (!atom) break;
        listed = *atom == atoms_.netActiveWindow;
    }
    // A stale check window (the manager has gone) no longer exists or no longer names itself.
    return listed && GetCard32(*window, atoms_.netSupportingWmCheck) == window;
}

xcb_window_t XConnection::TopLevel(xcb_window_t window, xcb_window_t* rootChild) {
    if (rootChild != nullptr) *rootChild = XCB_NONE;
    xcb_window_t top = XCB_NONE;  // the WM_STATE window, once found
    // Depth-limited so that a tree changing under us cannot keep us walking.
    for (int depth = 0; Ok() && window != XCB_NONE && depth < 64; ++depth) {
        // Only the nearest WM_STATE window counts, so the property is no longer read once top is
        // set.
        if (top == XCB_NONE && Get(window, atoms_.wmState, 8)) {
            top = window;
            if (rootChild == nullptr) return top;
        }
        xcb_generic_error_t* error = nullptr;
        Reply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &error));
        std::free(error);
        // The window vanished or never existed: the result is the WM_STATE window found so far, or
        // 0.
        if (!tree) return top;
        if (tree->parent == root_ && rootChild != nullptr) *rootChild = window;
        // Parent None means that window is itself a root; rootChild then stays 0. Example: for
        // client C in frame F under the root, C becomes top, F becomes rootChild, and C is
        // returned.
        if (tree->parent == root_ || tree->parent == XCB_NONE)
            return top != XCB_NONE ? top : window;
        window = tree->parent;
    }
    return top;
}

xcb_window_t XConnection::Client(xcb_window_t window) {
    // Breadth first: a frame holds its client a level or two down.
    std::deque<std::pair<xcb_window_t, int>> queue{{window, 0}};
    // Each visit costs round trips, so at most 256 windows are looked at.
    for (int visited = 0; !queue.empty() && Ok() && visited < 256; ++visited) {
        auto [w, depth] = queue.front();
        queue.pop_front();
        if (Get(w, atoms_.wmState, 8)) return w;
        // Windows three levels below the start are still tested, but their children are not
        // queued.
        if (depth >= 3) continue;
        xcb_generic_error_t* error = nullptr;
        Reply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), &error));
        std::free(error);
        // A window that vanished during the search is skipped; the rest of the queue still counts.
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.p);
        const int count = xcb_query_tree_children_length(tree.p);
        for (int i = 0; i < count; ++i) queue.emplace_back(children[i], depth + 1);
    }
    return window;
}

void XConnection::Drain() {
    // Polling takes what has arrived without waiting, so a caller that needs earlier errors gone
    // makes a round trip first.
    if (xcb_connection_has_error(connection_)) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
}

}  // namespace kazelo::x11
