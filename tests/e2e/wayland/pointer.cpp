// A pointer for end-to-end tests on Wayland compositors without input devices: real pointer
// events through the compositor's protocol for virtual pointers (wlroots) or fake input (KWin).
// Usage: kazelo_wl_pointer <layout width> <layout height>; commands on standard input, one a
// line, each answered with "ok" once the compositor has handled it:
//   move <x> <y>     to that point of the layout
//   click <x> <y>    move there, then press and release the left button
#include <wayland-client.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "delivery/wayland/desktop.h"
#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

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
    } else if ((fake = static_cast<org_kde_kwin_fake_input*>(
                    desktop.Bind("org_kde_kwin_fake_input", &org_kde_kwin_fake_input_interface, 4)))) {
        org_kde_kwin_fake_input_authenticate(fake, "kazelo tests", "pointer clicks");
    } else {
        std::cerr << "kazelo_wl_pointer: the compositor offers no virtual pointer\n";
        return 1;
    }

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
        const std::uint32_t state = down ? WL_POINTER_BUTTON_STATE_PRESSED
                                         : WL_POINTER_BUTTON_STATE_RELEASED;
        if (pointer != nullptr) {
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, state);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            org_kde_kwin_fake_input_button(fake, kLeftButton, state);
        }
    };

    if (!desktop.Roundtrip(5000)) return 1;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::uint32_t x = 0, y = 0;
        words >> command >> x >> y;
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
        if (!desktop.Roundtrip(5000)) return 1;
        std::cout << "ok" << std::endl;
    }
    return 0;
}
