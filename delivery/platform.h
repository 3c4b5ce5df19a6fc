#pragma once
// The window-system services that delivery and watching need. Backends: X11 (xcb), Win32, and
// a recording fake for tests.
#include <cstdint>
#include <memory>
#include <string>

namespace kazelo {

// An X11 window id, or an HWND on Windows. 0 means "no window".
using WindowId = std::uint32_t;

enum class Key { Control, V };

// Read-only view of the desktop, used by the Watcher on its own thread (one instance each).
class WindowSource {
public:
    virtual ~WindowSource() = default;
    virtual WindowId ForegroundWindow() = 0;  // 0 when there is none
    // CP932, at most 34 bytes, never cut inside a double-byte character; empty for a window
    // without title or one that no longer exists.
    virtual std::string WindowTitle(WindowId window) = 0;
};

// Activation and synthetic keys, used by PasteToTarget on the GUI thread.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    // Bring `target` to the front and give it the keyboard focus; `own` is Kazelo's window.
    virtual void ActivateTarget(WindowId target, WindowId own) = 0;
    virtual void SendKey(Key key, bool down) = 0;
    // Undo what ActivateTarget attached (Win32 thread input); flush pending requests.
    virtual void ReleaseTarget() = 0;
};

// The clipboard write, on the GUI thread. Throws KazeloError("クリップボードを開くことができません")
// when the clipboard cannot be taken.
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    virtual void SetText(const std::string& cp932) = 0;
};

// Everything a running Kazelo needs from the window system.
class DeliveryBackend {
public:
    virtual ~DeliveryBackend() = default;
    virtual std::unique_ptr<WindowSource> NewWindowSource() = 0;  // for the Watcher's thread
    virtual InputTarget& Input() = 0;
    virtual ClipboardWriter& Clipboard() = 0;
};

}  // namespace kazelo
