#include "delivery/x11/x11_global_key.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>

#include "delivery/x11/x11_keys.h"

namespace kazelo::x11 {
namespace {

// The keycode of `keysym` in the keyboard's keymap now (the first layout that has it); 0 when
// none has it.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, xkb_keysym_t keysym) {
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) != 1)
        return 0;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) return 0;
    xcb_keycode_t code = 0;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (xkb_keymap* keymap = device < 0
                                 ? nullptr
                                 : xkb_x11_keymap_new_from_device(context, connection, device,
                                                                  XKB_KEYMAP_COMPILE_NO_FLAGS)) {
        code = FindKeycode(keymap, keysym, 0);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return code;
}

// The modifier bit that Num Lock sets (Mod2 on most keyboards), from the server's modifier
// map; 0 when no modifier holds it.
std::uint16_t NumLockMask(xcb_connection_t* connection, xcb_keycode_t numLock) {
    if (numLock == 0) return 0;
    xcb_get_modifier_mapping_reply_t* map =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (map == nullptr) return 0;
    std::uint16_t mask = 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
    for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < map->keycodes_per_modifier; ++k)
            if (codes[mod * map->keycodes_per_modifier + k] == numLock)
                mask = static_cast<std::uint16_t>(1u << mod);
    std::free(map);
    return mask;
}

}  // namespace

GlobalKey::GlobalKey(const char* display) : x_(display) {}

GlobalKey::~GlobalKey() {
    if (!x_.Ok()) return;
    for (std::uint16_t modifiers : held_) xcb_ungrab_key(x_.Raw(), keycode_, x_.Root(), modifiers);
    xcb_flush(x_.Raw());
}

GlobalKey::Grab GlobalKey::Hold(xkb_keysym_t keysym, std::uint16_t modifiers) {
    if (!x_.Ok()) return Grab::NoConnection;
    keycode_ = KeycodeOf(x_.Raw(), keysym);
    if (keycode_ == 0) return Grab::NoKey;
    const std::uint16_t numLock = NumLockMask(x_.Raw(), KeycodeOf(x_.Raw(), XKB_KEY_Num_Lock));
    // The same key with Caps Lock and Num Lock on or off: the server matches modifiers exactly.
    std::vector<std::uint16_t> sets = {modifiers,
                                       static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK)};
    if (numLock != 0) {
        sets.push_back(modifiers | numLock);
        sets.push_back(modifiers | numLock | XCB_MOD_MASK_LOCK);
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t set : sets)
        cookies.push_back(xcb_grab_key_checked(x_.Raw(), 1, x_.Root(), set, keycode_,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool taken = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(x_.Raw(), cookies[i])) {
            taken = true;  // BadAccess: another client grabbed it first
            std::free(error);
        } else {
            held_.push_back(sets[i]);
        }
    }
    if (taken) {
        // All or nothing: a key that works only with Num Lock off would puzzle.
        for (std::uint16_t set : held_) xcb_ungrab_key(x_.Raw(), keycode_, x_.Root(), set);
        held_.clear();
        xcb_flush(x_.Raw());
        return Grab::Taken;
    }
    xcb_flush(x_.Raw());
    return Grab::Held;
}

int GlobalKey::Descriptor() const {
    return x_.Ok() ? xcb_get_file_descriptor(x_.Raw()) : -1;
}

int GlobalKey::TakePresses() {
    int presses = 0;
    if (!x_.Ok()) return 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_.Raw())) {
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS &&
            reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode_)
            ++presses;
        std::free(event);
    }
    return presses;
}

}  // namespace kazelo::x11
