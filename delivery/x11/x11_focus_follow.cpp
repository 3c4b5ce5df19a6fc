#include "x11_focus_follow.h"

#include <cstdlib>

namespace kazelo::x11 {

void FocusFollow::Start() {
    if (on_ || !x_.Ok()) return;
    on_ = true;
    // Told of new children first (the source selects SubstructureNotify on the root from its
    // start), then asked for those present: none falls in between.
    masks_.Add(x_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE);
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x_.Raw(), xcb_query_tree(x_.Raw(), x_.Root()), nullptr);
    if (tree == nullptr) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i) Learn(children[i]);
    std::free(tree);
}

void FocusFollow::Stop() {
    if (!on_) return;
    on_ = false;
    masks_.Remove(x_.Root(), XCB_EVENT_MASK_FOCUS_CHANGE);
    for (xcb_window_t child : children_) masks_.Remove(child, XCB_EVENT_MASK_FOCUS_CHANGE);
    children_.clear();
}

bool FocusFollow::Learn(xcb_window_t rootChild) {
    if (!on_ || rootChild == XCB_NONE || !children_.insert(rootChild).second) return false;
    // A child destroyed meanwhile answers with an error, which the reader drops; its
    // DestroyNotify, which the root reports, forgets it.
    masks_.Add(rootChild, XCB_EVENT_MASK_FOCUS_CHANGE);
    return true;
}

bool FocusFollow::Handle(const xcb_generic_event_t* event) {
    if (!on_) return false;
    const xcb_window_t root = x_.Root();
    switch (event->response_type & 0x7F) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            return true;
        case XCB_CREATE_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (notify->parent == root) Learn(notify->window);
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (notify->event == root) Learn(notify->window);
            return false;
        }
        case XCB_REPARENT_NOTIFY: {
            // Reported to the root for a window that becomes its child or stops being one. The
            // focus may sit in it, and its top-level window has then changed.
            const auto* notify = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (notify->event != root) return false;
            if (notify->parent == root) {
                Learn(notify->window);
            } else if (children_.erase(notify->window) != 0) {
                masks_.Remove(notify->window, XCB_EVENT_MASK_FOCUS_CHANGE);
            }
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            // The focus, if it was there, reverts to a window that reports it (see the header).
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (notify->event == root) children_.erase(notify->window);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace kazelo::x11
