#include "win32_calls.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "delivery/input_privilege.h"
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

constexpr int kTitleBuffer = 35;  // at most 34 bytes and the zero byte

bool OwnedByThisProcess(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The title of one of Kazelo's own windows, read without a message: GetWindowTextA would send
// WM_GETTEXT to the GUI thread and wait for it, and the GUI thread may be waiting for the
// Watcher (at exit) at that moment. The text is the one GetWindowTextA gives, in the ANSI code
// page, cut the same way.
std::string OwnWindowTitle(HWND window) {
    wchar_t wide[256] = {};
    const int length = InternalGetWindowText(window, wide, 256);
    if (length <= 0) return {};
    char ansi[1024];
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide, length, ansi, sizeof ansi, nullptr, nullptr);
    if (bytes <= 0) return {};
    return std::string(
        Cp932Prefix(std::string_view(ansi, static_cast<std::size_t>(bytes)), kTitleBuffer - 1));
}

class Win32WindowSource : public WindowSource {
  public:
    // None for a moment while windows switch (seen under Wine); the Watcher looks again.
    WindowId ForegroundWindow() override { return FromHandle(GetForegroundWindow()); }

    // At most 34 bytes and a zero byte fit the 35-byte buffer. The system may end the cut
    // with the first byte of a double-byte character; that byte is dropped, so that the
    // status line never shows half a character. No handle, or one that names no window, has
    // no title (Wine's GetWindowTextA answers a null handle with junk).
    std::string WindowTitle(WindowId window) override {
        HWND handle = ToHandle(window);
        if (handle == nullptr || !IsWindow(handle)) return {};
        if (OwnedByThisProcess(handle)) return OwnWindowTitle(handle);
        char buffer[kTitleBuffer] = {};
        const int length = GetWindowTextA(handle, buffer, sizeof buffer);
        if (length <= 0) return {};
        const std::string title(buffer, static_cast<std::size_t>(length));
        return std::string(Cp932Prefix(title, sizeof buffer - 1));
    }

    // A handle can come back for a new window once its window is destroyed. The window asked
    // about is remembered with the thread that made it: when the handle names no window any
    // more, or one of another thread, the window asked about is gone (said once), and a window
    // now under the handle is a new one whose title and class the Watcher reads afresh.
    bool TakeDestroyed(WindowId window) override {
        HWND handle = ToHandle(window);
        const DWORD thread =
            handle != nullptr && IsWindow(handle) ? GetWindowThreadProcessId(handle, nullptr) : 0;
        if (window != asked_) {
            asked_ = window;
            askedThread_ = thread;
            return false;
        }
        if (thread == askedThread_) return false;
        askedThread_ = thread;
        return true;
    }

    // The window class names the program (ConsoleWindowClass, Vim, Emacs, mintty, ...).
    std::vector<std::string> WindowIdentity(WindowId window) override {
        HWND handle = ToHandle(window);
        if (handle == nullptr || !IsWindow(handle)) return {};
        char name[256] = {};
        const int length = GetClassNameA(handle, name, sizeof name);
        if (length <= 0) return {};
        return {std::string(name, static_cast<std::size_t>(length))};
    }

  private:
    WindowId asked_ = 0;     // the window TakeDestroyed was last asked about
    DWORD askedThread_ = 0;  // the thread of its window then; 0 when there was none
};

constexpr KeyTable<BYTE> kVirtualKeys{{VK_CONTROL, VK_SHIFT, 'V', VK_INSERT, 'Y'}};

// The modifier keys a user may hold while clicking, each side on its own, with the flag that
// marks the right-hand keys as extended keys.
struct ModifierKey {
    BYTE key;
    DWORD flags;
};
constexpr ModifierKey kModifierKeys[] = {
    {VK_LSHIFT, 0},
    {VK_RSHIFT, 0},
    {VK_LCONTROL, 0},
    {VK_RCONTROL, KEYEVENTF_EXTENDEDKEY},
    {VK_LMENU, 0},
    {VK_RMENU, KEYEVENTF_EXTENDEDKEY},
    {VK_LWIN, KEYEVENTF_EXTENDEDKEY},
    {VK_RWIN, KEYEVENTF_EXTENDEDKEY},
};

// The integrity level of a process (see input_privilege.h); nullopt when it cannot be read.
std::optional<std::uint32_t> IntegrityLevel(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
    std::optional<std::uint32_t> level;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size > 0 && GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
        const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
        const DWORD count = *GetSidSubAuthorityCount(label->Label.Sid);
        if (count > 0) level = *GetSidSubAuthority(label->Label.Sid, count - 1);
    }
    CloseHandle(token);
    return level;
}

std::optional<std::uint32_t> WindowIntegrityLevel(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return std::nullopt;
    const auto level = IntegrityLevel(process);
    CloseHandle(process);
    return level;
}

class Win32Input : public InputTarget {
  public:
    // A system without integrity levels (before Vista, or Wine) reads none for Kazelo either:
    // nothing is blocked then.
    bool KeysReach(WindowId target) override {
        const auto own = IntegrityLevel(GetCurrentProcess());
        if (!own) return true;
        return !KeysBlockedByPrivilege(WindowIntegrityLevel(ToHandle(target)), *own);
    }

    // The target's thread shares the input state of our GUI thread for the delivery, so that
    // the focus can be set across the two. Results are not used: a vanished target gives
    // thread 0 and failing calls, and the keys then go to whatever has the focus. The focus
    // goes to the control that had it inside the target (Notepad's edit field), read before
    // the attach, while the target's thread still has its own input state. The paste frame
    // asks again while the target lacks the focus: the pair is attached once.
    void ActivateTarget(WindowId target, WindowId own) override {
        HWND window = ToHandle(target);
        if (!attached_ || window != target_) {
            target_ = window;
            own_ = ToHandle(own);
            ownThreadId_ = GetWindowThreadProcessId(own_, nullptr);
            targetThreadId_ = GetWindowThreadProcessId(window, nullptr);
            focus_ = FocusedControl(targetThreadId_, window);
            AttachThreadInput(targetThreadId_, ownThreadId_, TRUE);
            attached_ = true;
        }
        SetForegroundWindow(window);
        SetFocus(focus_);
    }

    // The target is the foreground window, and the focus of its thread is in it.
    bool TargetHasFocus(WindowId target) override {
        HWND window = ToHandle(target);
        if (window == nullptr || GetForegroundWindow() != window) return false;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return false;
        return info.hwndFocus != nullptr &&
               (info.hwndFocus == window || IsChild(window, info.hwndFocus));
    }

    // What the user holds now would turn Ctrl+V into another chord (Shift+Ctrl+V, Alt+...).
    void ReleaseModifiers() override {
        released_.clear();
        for (const ModifierKey& m : kModifierKeys) {
            if ((GetAsyncKeyState(m.key) & 0x8000) == 0) continue;
            released_.push_back(m);
            keybd_event(m.key, 0, m.flags | KEYEVENTF_KEYUP, 0);
        }
    }

    void RestoreModifiers() override {
        for (const ModifierKey& m : released_) keybd_event(m.key, 0, m.flags, 0);
        released_.clear();
    }

    void SendKey(Key key, bool down) override {
        // Insert is an extended key: without the flag it would be the keypad's 0.
        const DWORD extended = key == Key::Insert ? KEYEVENTF_EXTENDEDKEY : 0;
        keybd_event(kVirtualKeys[key], 0, extended | (down ? 0 : KEYEVENTF_KEYUP), 0);
    }

    // Detaches exactly the pair that ActivateTarget attached. The paste frame calls it only
    // once the target has read the clipboard (or a bound passed): detaching while the target
    // has not yet taken the keys from the shared input state loses them.
    // The target is meant to stay in front. Wine hands the target's active window to a new
    // input state of its own on the detach and leaves the shared one, which is the foreground,
    // without an active window: there is then no foreground window at all. Setting the target
    // to the foreground again is allowed then (there is none, and Kazelo had the last input).
    void ReleaseTarget() override {
        AttachThreadInput(targetThreadId_, ownThreadId_, FALSE);
        attached_ = false;
        if (target_ != own_ && GetForegroundWindow() == nullptr && IsWindow(target_)) {
            SetForegroundWindow(target_);
        }
    }

  private:
    static HWND FocusedControl(DWORD thread, HWND window) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (thread != 0 && GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr &&
            IsChild(window, info.hwndFocus)) {
            return info.hwndFocus;
        }
        return window;
    }

    // Of the delivery in progress: the target, Kazelo's window, the control inside the target
    // that gets the focus, the two windows' threads and whether they are attached.
    HWND target_ = nullptr;
    HWND own_ = nullptr;
    HWND focus_ = nullptr;
    DWORD ownThreadId_ = 0;
    DWORD targetThreadId_ = 0;
    bool attached_ = false;
    std::vector<ModifierKey> released_;
};

}  // namespace

std::unique_ptr<WindowSource> NewWindowSource() {
    return std::make_unique<Win32WindowSource>();
}

std::unique_ptr<InputTarget> NewInputTarget() {
    return std::make_unique<Win32Input>();
}

}  // namespace kazelo::win32
