// A pointer for end-to-end tests on Wayland compositors without input devices: real pointer
// events through the compositor's protocol for virtual pointers (wlroots) or fake input (KWin).
// On KWin, which has no command line to ask, it also lists and activates windows.
// Usage: kazelo_wl_pointer <layout width> <layout height>; commands on standard input, one a
// line, each answered with "ok" once the compositor has handled it:
//   move <x> <y>     to that point of the layout
//   click <x> <y>    move there, then press and release the left button
//   windows          (KWin) one line per window before the "ok":
//                    "window <pid> <active 0|1> <x> <y> <width> <height> <title>"
//   activate <pid>   (KWin) activates the window of that process
//   chord <code>...  presses the keys of these evdev codes in order, then lets them go in the
//                    opposite order: through a virtual keyboard with a US keymap (wlroots; it
//                    sends the Control state with Control's key, as the compositor keeps none
//                    for it) or fake input (KWin)
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "delivery/wayland/desktop.h"
#include "delivery/wayland/keymap.h"
#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

// Listeners are value-initialised and filled by name: newer protocol files add events beyond
// the version this binds, so those never come and any version of the files builds.
constexpr auto kIgnore = [](auto...) {};

// KWin 6 reports a window's frame (its title bar included) as its geometry, where KWin 5 had
// no frame to report: clicks placed by it missed Kazelo's controls by the title bar's height.
// Where the protocol files know client_geometry (version 18), it gives the client area.
#ifdef ORG_KDE_PLASMA_WINDOW_CLIENT_GEOMETRY_SINCE_VERSION
constexpr std::uint32_t kWindowManagementVersion = 18;
#else
constexpr std::uint32_t kWindowManagementVersion = 16;
#endif

struct Window {
    std::uint32_t pid = 0, flags = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    bool clientArea = false;  // x, y, width, height came from client_geometry
    std::string title;
};

void SetArea(Window& window, std::int32_t x, std::int32_t y, std::uint32_t width,
             std::uint32_t height) {
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
}
std::map<org_kde_plasma_window*, Window> windows;

Window& Of(org_kde_plasma_window* proxy) {
    return windows[proxy];
}

void WatchWindows(org_kde_plasma_window_management* manager) {
    static const org_kde_plasma_window_listener windowListener = [] {
        org_kde_plasma_window_listener l{};
        l.title_changed = [](void*, org_kde_plasma_window* w, const char* t) { Of(w).title = t; };
        l.app_id_changed = kIgnore;
        l.state_changed = [](void*, org_kde_plasma_window* w, std::uint32_t f) { Of(w).flags = f; };
        l.virtual_desktop_changed = kIgnore;
        l.themed_icon_name_changed = kIgnore;
        l.unmapped = [](void*, org_kde_plasma_window* w) { windows.erase(w); };
        l.initial_state = kIgnore;
        l.parent_window = kIgnore;
        l.geometry = [](void*, org_kde_plasma_window* w, std::int32_t x, std::int32_t y,
                        std::uint32_t width, std::uint32_t height) {
            Window& window = Of(w);
            if (!window.clientArea) SetArea(window, x, y, width, height);
        };
#ifdef ORG_KDE_PLASMA_WINDOW_CLIENT_GEOMETRY_SINCE_VERSION
        l.client_geometry = [](void*, org_kde_plasma_window* w, std::int32_t x, std::int32_t y,
                               std::uint32_t width, std::uint32_t height) {
            Window& window = Of(w);
            window.clientArea = true;
            SetArea(window, x, y, width, height);
        };
#endif
        l.icon_changed = kIgnore;
        l.pid_changed = [](void*, org_kde_plasma_window* w, std::uint32_t pid) { Of(w).pid = pid; };
        l.virtual_desktop_entered = kIgnore;
        l.virtual_desktop_left = kIgnore;
        l.application_menu = kIgnore;
        l.activity_entered = kIgnore;
        l.activity_left = kIgnore;
        l.resource_name_changed = kIgnore;
        return l;
    }();
    static const org_kde_plasma_window_management_listener listener = [] {
        org_kde_plasma_window_management_listener l{};
        l.show_desktop_changed = kIgnore;
        l.window = [](void*, org_kde_plasma_window_management* m, std::uint32_t id) {
            auto* w = org_kde_plasma_window_management_get_window(m, id);
            Of(w);
            org_kde_plasma_window_add_listener(w, &windowListener, nullptr);
        };
        l.stacking_order_changed = kIgnore;
        l.stacking_order_uuid_changed = kIgnore;
#ifdef ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STACKING_ORDER_CHANGED_2_SINCE_VERSION
        l.stacking_order_changed_2 = kIgnore;
#endif
        l.window_with_uuid = [](void*, org_kde_plasma_window_management* m, std::uint32_t,
                                const char* uuid) {
            auto* w = org_kde_plasma_window_management_get_window_by_uuid(m, uuid);
            Of(w);
            org_kde_plasma_window_add_listener(w, &windowListener, nullptr);
        };
        return l;
    }();
    org_kde_plasma_window_management_add_listener(manager, &listener, nullptr);
}

std::uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kazelo_wl_pointer <width> <height>\n";
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
    const auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
    kazelo::wayland::Desktop desktop(nullptr);
    std::lock_guard lock(desktop.Mutex());

    zwlr_virtual_pointer_v1* pointer = nullptr;
    org_kde_kwin_fake_input* fake = nullptr;
    if (auto* manager = static_cast<zwlr_virtual_pointer_manager_v1*>(desktop.Bind(
            "zwlr_virtual_pointer_manager_v1", &zwlr_virtual_pointer_manager_v1_interface, 1))) {
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, desktop.Seat());
    } else if ((fake = static_cast<org_kde_kwin_fake_input*>(desktop.Bind(
                    "org_kde_kwin_fake_input", &org_kde_kwin_fake_input_interface, 4)))) {
        org_kde_kwin_fake_input_authenticate(fake, "kazelo tests", "pointer clicks");
    } else {
        std::cerr << "kazelo_wl_pointer: the compositor offers no virtual pointer\n";
        return 1;
    }

    // wlroots: a keyboard of the tool's own; KWin's fake input has keys of its own.
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    const kazelo::wayland::Keymap keymap = kazelo::wayland::UsKeymap();
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        fake != nullptr ? nullptr
                        : desktop.Bind("zwp_virtual_keyboard_manager_v1",
                                       &zwp_virtual_keyboard_manager_v1_interface, 1));
    if (manager != nullptr) {
        keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, desktop.Seat());
        const int fd = kazelo::wayland::KeymapFile(keymap.text);
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(keymap.text.size() + 1));
        close(fd);
    }
    auto key = [&](std::uint32_t code, bool down) {
        if (keyboard != nullptr) {
            zwp_virtual_keyboard_v1_key(keyboard, NowMs(), code, down ? 1 : 0);
            if (code == keymap.codes[kazelo::Key::Control]) {
                zwp_virtual_keyboard_v1_modifiers(
                    keyboard, down ? keymap.masks[kazelo::Key::Control] : 0, 0, 0, 0);
            }
        } else if (fake != nullptr) {
            org_kde_kwin_fake_input_keyboard_key(fake, code, down ? 1 : 0);
        }
    };

    auto move = [&](std::uint32_t x, std::uint32_t y) {
        if (pointer != nullptr) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(int(x)),
                                                            wl_fixed_from_int(int(y)));
        }
    };
    auto button = [&](bool down) {
        const std::uint32_t state =
            down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
        if (pointer != nullptr) {
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, state);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            org_kde_kwin_fake_input_button(fake, kLeftButton, state);
        }
    };

    if (auto* manager = static_cast<org_kde_plasma_window_management*>(
            desktop.Bind("org_kde_plasma_window_management",
                         &org_kde_plasma_window_management_interface, kWindowManagementVersion))) {
        WatchWindows(manager);
    }

    // Twice: the windows are announced, then they tell their state.
    if (!desktop.Roundtrip(5000) || !desktop.Roundtrip(5000)) return 1;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::uint32_t x = 0, y = 0;
        words >> command >> x >> y;
        if (command == "windows") {
            desktop.Roundtrip(5000);
            for (const auto& [proxy, w] : windows) {
                std::cout << "window " << w.pid << ' '
                          << ((w.flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) ? 1 : 0)
                          << ' ' << w.x << ' ' << w.y << ' ' << w.width << ' ' << w.height << ' '
                          << w.title << '\n';
            }
        }
        if (command == "activate") {
            for (const auto& [proxy, w] : windows) {
                if (w.pid == x) {
                    org_kde_plasma_window_set_state(proxy,
                                                    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                                    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
                }
            }
        }
        if (command == "chord") {
            std::vector<std::uint32_t> codes;
            std::istringstream all(line.substr(command.size()));
            for (std::uint32_t code; all >> code;) codes.push_back(code);
            for (std::uint32_t code : codes) key(code, true);
            desktop.Roundtrip(5000);
            for (auto it = codes.rbegin(); it != codes.rend(); ++it) key(*it, false);
        }
        if (command == "move" || command == "click") move(x, y);
        if (command == "click") {
            // A person's pointer rests before the click, and the click takes a moment: X11
            // programs on XWayland miss a press that comes with the pointer's arrival.
            desktop.Roundtrip(5000);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            button(true);
            desktop.Roundtrip(5000);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            button(false);
        }
        // A compositor that renders in software beside other tests may be slow; one that has
        // closed the connection or never answers ends the pointer, with the reason.
        if (!desktop.Roundtrip(20000)) {
            std::cerr << "kazelo_wl_pointer: the compositor did not answer \"" << line
                      << "\" within 20 s (or closed the connection)\n";
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    return 0;
}
