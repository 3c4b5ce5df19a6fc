// For bench/wayland.sh (not a test): how long the compositor takes to hand the keyboard focus
// to a window that Kazelo's Wayland backend activates, as the paste frame waits for it.
// Usage: kazelo_wl_activation <runs>; on standard input two lines "front" when first one
// window and then another is in front; prints one line per activation, in microseconds.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "delivery/wayland/session.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::stoi(argv[1]) : 20;
    auto session = kazelo::wayland::Session::Open(
        nullptr, {"kazelo-activation-bench", [] { return kazelo::WindowId(1); }});
    if (!session) {
        std::cerr << "kazelo_wl_activation: the compositor lacks the protocols\n";
        return 1;
    }
    auto source = session->NewWindowSource();
    kazelo::WindowId windows[2] = {0, 0};
    std::cout << "ready" << std::endl;
    std::string line;
    for (auto& window : windows) {
        if (!std::getline(std::cin, line)) return 1;
        window = source->ForegroundWindow();
    }
    if (windows[0] == 0 || windows[1] == 0 || windows[0] == windows[1]) return 1;
    kazelo::InputTarget& input = session->Input();
    for (int i = 0; i < runs; ++i) {
        const kazelo::WindowId target = windows[i % 2];
        const auto t0 = std::chrono::steady_clock::now();
        input.ActivateTarget(target, 1);
        while (!input.TargetHasFocus(target)) {
            if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(2)) return 1;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::cout << std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - t0)
                         .count()
                  << std::endl;
    }
    return 0;
}
