#include "x11_input.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "delivery/paste_frame.h"
#include "x11_connection.h"
#include "x11_keys.h"

namespace kazelo::x11 {

namespace {

class X11Input : public InputTarget {
  public:
    explicit X11Input(const char* display) : x_(display) {
        if (!x_.Ok()) return;
        xkbReady_ = xkb_x11_setup_xkb_extension(x_.Raw(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                                XKB_X11_MIN_MINOR_XKB_VERSION,
                                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr,
                                                nullptr, nullptr, nullptr) == 1;
        xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        // A window of our own whose property changes give us the server's current time.
        clock_ = xcb_generate_id(x_.Raw());
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(x_.Raw(), XCB_COPY_FROM_PARENT, clock_, x_.Root(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_flush(x_.Raw());
    }

    ~X11Input() override {
        if (xkb_ != nullptr) xkb_context_unref(xkb_);
    }

    // There is no thread input to attach on X11. OwnThreadId and TargetThreadId record the
    // process ids of the two windows instead (_NET_WM_PID, 0 when a window does not name one),
    // so that they name the two parties of the last delivery as on Windows.
    //
    // Then: ask the window manager to activate the target (a pager's request, which managers
    // grant without focus-stealing checks), raise it and give it the focus ourselves, so that
    // the keys that follow on this connection reach it also without a window manager.
    void ActivateTarget(WindowId target, WindowId own) override {
        OwnThreadId = x_.GetCard32(own, x_.Atom().netWmPid).value_or(0);
        TargetThreadId = x_.GetCard32(target, x_.Atom().netWmPid).value_or(0);
        keys_ = LookUpKeys();
        if (!x_.Ok() || target == 0) return;
        const xcb_timestamp_t now = ServerTime();
        const xcb_window_t client = x_.Client(target);
        if (x_.EwmhActiveWindowSupported()) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = client;
            message.type = x_.Atom().netActiveWindow;
            message.data.data32[0] = 2;  // source: a pager, i.e. on the user's behalf
            message.data.data32[1] = now;
            message.data.data32[2] = own;  // the requestor's active window
            xcb_send_event(
                x_.Raw(), 0, x_.Root(),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&message));
        }
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(x_.Raw(), client, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x_.Raw(), XCB_INPUT_FOCUS_PARENT, client, now);
        xcb_flush(x_.Raw());
    }

    void SendKey(Key key, bool down) override {
        const xcb_keycode_t code = key == Key::Control ? keys_.control : keys_.v;
        if (!x_.Ok() || code == 0) return;
        xcb_test_fake_input(x_.Raw(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Sent now, so that the hold between the keys is real on the server.
        xcb_flush(x_.Raw());
    }

    // Nothing to detach. Waits until the server has handled every request, and drops the
    // errors of requests on a target that vanished meanwhile.
    void ReleaseTarget() override {
        if (!x_.Ok()) return;
        std::free(xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr));
        x_.Drain();
    }

  private:
    // A timestamp from the server: touch a property of our own window and read the time of
    // the notification. Falls back to CurrentTime if the answer does not come.
    xcb_timestamp_t ServerTime() {
        x_.Drain();
        const char byte = 0;
        xcb_change_property(x_.Raw(), XCB_PROP_MODE_APPEND, clock_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, &byte);
        // The round trip guarantees the notification is queued when the reply arrives.
        std::free(xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr));
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(x_.Raw())) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (notify->window == clock_) time = notify->time;
            }
            std::free(event);
        }
        return time;
    }

    // Finds Control_L and v in the layout active now (see FindCtrlV).
    CtrlVKeys LookUpKeys() {
        CtrlVKeys codes;
        if (!xkbReady_ || xkb_ == nullptr) return codes;
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(x_.Raw());
        if (device < 0) return codes;
        xkb_keymap* keymap =
            xkb_x11_keymap_new_from_device(xkb_, x_.Raw(), device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap == nullptr) return codes;
        xkb_state* state = xkb_x11_state_new_from_device(keymap, x_.Raw(), device);
        const xkb_layout_index_t active =
            state != nullptr ? xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE) : 0;
        codes = FindCtrlV(keymap, active);
        if (state != nullptr) xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        return codes;
    }

    XConnection x_;
    bool xkbReady_ = false;
    xkb_context* xkb_ = nullptr;
    xcb_window_t clock_ = XCB_NONE;
    CtrlVKeys keys_;  // looked up again for every delivery: the layout may have changed
};

}  // namespace

std::unique_ptr<InputTarget> NewInputTarget(const char* display) {
    return std::make_unique<X11Input>(display);
}

}  // namespace kazelo::x11
