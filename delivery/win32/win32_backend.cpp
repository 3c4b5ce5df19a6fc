#include "win32_backend.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>

#include "delivery/paste_frame.h"
#include "texts/cp932.h"

namespace kazelo::win32 {

namespace {

// Window handles are 32-bit values on every Windows, also in 64-bit processes.
HWND ToHandle(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
WindowId FromHandle(HWND window) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window));
}

class Win32WindowSource : public WindowSource {
  public:
    WindowId ForegroundWindow() override { return FromHandle(GetForegroundWindow()); }

    // At most 34 bytes and a zero byte fit the 35-byte buffer. The system may end the cut
    // with the first byte of a double-byte character; that byte is dropped, so that the
    // status line never shows half a character.
    std::string WindowTitle(WindowId window) override {
        char buffer[35] = {};
        const int length = GetWindowTextA(ToHandle(window), buffer, sizeof buffer);
        if (length <= 0) return {};
        const std::string title(buffer, static_cast<std::size_t>(length));
        return std::string(Cp932Prefix(title, sizeof buffer - 1));
    }
};

class Win32Input : public InputTarget {
  public:
    // The target's thread shares the input state of our GUI thread for the delivery, so that
    // the focus can be set across the two. Results are not used: a vanished target gives
    // thread 0 and failing calls, and the keys then go to whatever has the focus.
    void ActivateTarget(WindowId target, WindowId own) override {
        OwnThreadId = GetWindowThreadProcessId(ToHandle(own), nullptr);
        TargetThreadId = GetWindowThreadProcessId(ToHandle(target), nullptr);
        AttachThreadInput(TargetThreadId, OwnThreadId, TRUE);
        SetForegroundWindow(ToHandle(target));
        SetFocus(ToHandle(target));
    }

    bool TargetHasFocus(WindowId target) override {
        return GetForegroundWindow() == ToHandle(target);
    }
    void ReleaseModifiers() override {}
    void RestoreModifiers() override {}

    void SendKey(Key key, bool down) override {
        const BYTE virtualKey = key == Key::Control ? VK_CONTROL : 'V';
        keybd_event(virtualKey, 0, down ? 0 : KEYEVENTF_KEYUP, 0);
    }

    // Detaches exactly the pair that ActivateTarget attached.
    void ReleaseTarget() override { AttachThreadInput(TargetThreadId, OwnThreadId, FALSE); }
};

}  // namespace

std::unique_ptr<WindowSource> NewWindowSource() {
    return std::make_unique<Win32WindowSource>();
}

std::unique_ptr<InputTarget> NewInputTarget() {
    return std::make_unique<Win32Input>();
}

}  // namespace kazelo::win32
