#include "x11_input.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "x11_connection.h"
#include "x11_keys.h"
#include "x11_ping.h"

namespace kazelo::x11 {

namespace {

class X11Input : public InputTarget {
  public:
    X11Input(const char* display, std::function<void()> syncToolkit)
        : x_(display), ping_(display), syncToolkit_(std::move(syncToolkit)) {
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

    // There is no thread input to attach on X11: ask the window manager to activate the target (a
    // pager's request, which managers grant without focus-stealing checks), raise it and give it
    // the focus ourselves, so that the keys that follow on this connection reach it also without a
    // window manager.
    void ActivateTarget(WindowId target, WindowId own) override {
        // The toolkit asks the window manager to activate Kazelo when it is clicked. That
        // request must reach the manager before ours, or it would pull the focus back from the
        // target after ours (seen with fluxbox).
        if (syncToolkit_) syncToolkit_();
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

    // The focus is in the target's window (or inside it), and where a window manager keeps
    // _NET_ACTIVE_WINDOW it names the target: the manager has then handled our request, and
    // with it every request sent before ours. One round trip for both.
    bool TargetHasFocus(WindowId target) override {
        if (!x_.Ok() || target == 0) return false;
        const xcb_window_t client = x_.Client(target);
        xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(x_.Raw());
        const std::optional<xcb_window_t> active = x_.EwmhActiveWindow();
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(x_.Raw(), focusCookie, nullptr);
        if (focus == nullptr) return false;
        const xcb_window_t focused = focus->focus;
        std::free(focus);
        if (active && *active != client) return false;
        if (focused == XCB_NONE || focused == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
        return focused == client || x_.TopLevel(focused) == client;
    }

    // Modifier keys held now, other than Lock (a toggle whose key is not held): the keys of
    // the modifier map that the keyboard reports down. They are let go through XTest, as a
    // user's xdotool or on-screen keyboard holds them. A key Kazelo let go itself whose release
    // the server has not handled yet (a frozen keyboard, see KeysLetGo) is Kazelo's, not the
    // user's: pressed again after the chord, it would stay down.
    void ReleaseModifiers() override {
        released_.clear();
        if (!x_.Ok()) return;
        auto keymapCookie = xcb_query_keymap(x_.Raw());
        auto mapCookie = xcb_get_modifier_mapping(x_.Raw());
        xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(x_.Raw(), keymapCookie, nullptr);
        if (keymap != nullptr) ForgetHandledReleases(*keymap);
        xcb_get_modifier_mapping_reply_t* map =
            xcb_get_modifier_mapping_reply(x_.Raw(), mapCookie, nullptr);
        if (keymap != nullptr && map != nullptr) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
            const int perModifier = map->keycodes_per_modifier;
            for (int modifier = 0; modifier < 8; ++modifier) {
                if (modifier == 1) continue;  // Lock
                for (int i = 0; i < perModifier; ++i) {
                    const xcb_keycode_t code = codes[modifier * perModifier + i];
                    const bool down = code != 0 && KeyDown(*keymap, code);
                    if (down && !Contains(letGo_, code) && !Contains(released_, code)) {
                        released_.push_back(code);
                    }
                }
            }
        }
        std::free(keymap);
        std::free(map);
        for (xcb_keycode_t code : released_) FakeKey(code, false);
    }

    void RestoreModifiers() override {
        for (xcb_keycode_t code : released_) FakeKey(code, true);
        released_.clear();
    }

    void SendKey(Key key, bool down) override { FakeKey(keys_[key], down); }

    // The keyboard's state as the server has handled it: it shows a release only once the
    // keyboard is not frozen by a grab.
    bool KeysLetGo() override {
        if (!x_.Ok() || letGo_.empty()) return true;
        xcb_query_keymap_reply_t* keymap =
            xcb_query_keymap_reply(x_.Raw(), xcb_query_keymap(x_.Raw()), nullptr);
        if (keymap == nullptr) return true;
        ForgetHandledReleases(*keymap);
        std::free(keymap);
        return letGo_.empty();
    }

    // The keys went on this connection: a round trip first, so that the server has handed
    // them to the target before the ping, which goes on another.
    bool AskTargetCaughtUp(WindowId target) override {
        if (!x_.Ok() || target == 0) return false;
        std::free(xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr));
        return ping_.Ask(x_.Client(target));
    }
    bool TargetCaughtUp() override { return ping_.Answered(); }

    // Nothing to detach. Waits until the server has handled every request, and drops the
    // errors of requests on a target that vanished meanwhile.
    void ReleaseTarget() override {
        ping_.Stop();
        if (!x_.Ok()) return;
        std::free(xcb_get_input_focus_reply(x_.Raw(), xcb_get_input_focus(x_.Raw()), nullptr));
        x_.Drain();
    }

  private:
    static bool KeyDown(const xcb_query_keymap_reply_t& keymap, xcb_keycode_t code) {
        return (keymap.keys[code / 8] >> (code % 8)) & 1;
    }

    static bool Contains(const std::vector<xcb_keycode_t>& codes, xcb_keycode_t code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    // Drops from letGo_ the keys that `keymap` shows up: their release has been handled.
    void ForgetHandledReleases(const xcb_query_keymap_reply_t& keymap) {
        std::erase_if(letGo_, [&keymap](xcb_keycode_t code) { return !KeyDown(keymap, code); });
    }

    void FakeKey(xcb_keycode_t code, bool down) {
        if (!x_.Ok() || code == 0) return;
        std::erase(letGo_, code);
        if (!down) letGo_.push_back(code);
        xcb_test_fake_input(x_.Raw(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Sent now, so that the hold between the keys is real on the server.
        xcb_flush(x_.Raw());
    }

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

    // Finds the chords' keys in the layout active now (see FindPasteKeys).
    PasteKeys LookUpKeys() {
        PasteKeys codes;
        if (!xkbReady_ || xkb_ == nullptr) return codes;
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(x_.Raw());
        if (device < 0) return codes;
        xkb_keymap* keymap =
            xkb_x11_keymap_new_from_device(xkb_, x_.Raw(), device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap == nullptr) return codes;
        xkb_state* state = xkb_x11_state_new_from_device(keymap, x_.Raw(), device);
        const xkb_layout_index_t active =
            state != nullptr ? xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE) : 0;
        codes = FindPasteKeys(keymap, active);
        if (state != nullptr) xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        return codes;
    }

    XConnection x_;
    X11Ping ping_;  // a connection of its own: it listens to the root while it waits
    std::function<void()> syncToolkit_;
    std::vector<xcb_keycode_t> released_;  // modifier keys let go for the chord
    std::vector<xcb_keycode_t> letGo_;     // keys let go, not yet seen up by the server
    bool xkbReady_ = false;
    xkb_context* xkb_ = nullptr;
    xcb_window_t clock_ = XCB_NONE;
    PasteKeys keys_;  // looked up again for every delivery: the layout may have changed
};

}  // namespace

std::unique_ptr<InputTarget> NewInputTarget(std::function<void()> syncToolkit,
                                            const char* display) {
    return std::make_unique<X11Input>(display, std::move(syncToolkit));
}

}  // namespace kazelo::x11
