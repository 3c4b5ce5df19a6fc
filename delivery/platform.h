#pragma once
// The window-system services that delivery and watching need, as four interfaces: WindowSource
// (the Watcher's view of the desktop), InputTarget (activation and keys), ClipboardWriter and
// Scheduler (the paste frame's timers), gathered by a DeliveryBackend. Each backend lives in a
// folder of its own with its Qt glue: x11/ (xcb), xwayland/ (X11 inside a Wayland session),
// wayland/ (wlroots' and KWin's protocols), win32/, null/ (delivers nowhere: offscreen), and
// fake/ (the recording desktop of the tests).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kazelo {

// An X11 window id, an HWND on Windows, or on Wayland an id Kazelo hands each toplevel (never
// reused; Kazelo's own windows all share one). 0 means "no window". X11 ids and HWNDs can come
// back for a new window once theirs is destroyed: see WindowSource::TakeDestroyed.
using WindowId = std::uint32_t;

// The keys of the paste chords (see paste_rules.h).
enum class Key { Control, Shift, V, Insert, Y };
inline constexpr std::size_t kKeyCount = 5;

// One value for each Key, in the order of the enum: a backend's codes for the keys.
template <class T>
struct KeyTable {
    std::array<T, kKeyCount> values{};
    constexpr T& operator[](Key key) { return values[static_cast<std::size_t>(key)]; }
    constexpr const T& operator[](Key key) const { return values[static_cast<std::size_t>(key)]; }
};

// The longest window title a WindowSource hands out, in CP932 bytes: what a 35-byte buffer with
// its zero byte holds.
inline constexpr std::size_t kTitleBytes = 34;

// The message of the KazeloError that ClipboardWriter::SetText throws, and that a delivery
// reports when another program took the clipboard before the target read it.
inline constexpr char kClipboardError[] = "クリップボードを開くことができません";

// Read-only view of the desktop, used by the Watcher on its own thread (one instance each).
class WindowSource {
  public:
    virtual ~WindowSource() = default;
    virtual WindowId ForegroundWindow() = 0;  // 0 when there is none
    // CP932, at most 34 bytes, never cut inside a double-byte character; empty for a window
    // without title or one that no longer exists.
    virtual std::string WindowTitle(WindowId window) = 0;
    // True, once, when the window that `window` named has been destroyed since the last ask.
    // Window systems hand out ids again (X11 gives a closed client's ids to the next client):
    // the id may already name a new window, whose title WindowTitle then reads. Sources that
    // never reuse an id, or cannot tell, answer false; a destroyed window then reads untitled.
    virtual bool TakeDestroyed(WindowId window) {
        (void)window;
        return false;
    }
    // What program the window belongs to, as the window system names it: on X11 the instance
    // and the class of WM_CLASS, on Wayland the app_id, on Windows the window class. Empty when
    // the window gives none or no longer exists. The paste rules choose the chord from it.
    virtual std::vector<std::string> WindowIdentity(WindowId window) {
        (void)window;
        return {};
    }
    // The process the window belongs to, where the window system tells it (on X11 the window's
    // _NET_WM_PID, for a program of this machine; KWin and GNOME Shell name each window's
    // process); nothing where it does not (wlroots), for a window that no longer exists, and on
    // Windows. The paste rules recognise a terminal by its process (terminal_process.h).
    virtual std::optional<std::uint32_t> WindowProcess(WindowId window) {
        (void)window;
        return std::nullopt;
    }

    // A source that learns of changes from the window system (on X11: from an EWMH window
    // manager's properties, or without one from the focus's own events) lets the Watcher sleep
    // until something happens instead of polling. Asked before every step: a window manager
    // may come or go.
    virtual bool Watching() { return false; }
    // Blocks until the foreground window, or the title or the existence of one of `windows`,
    // may have changed; or `timeoutMs` passed (-1: no limit); or Wake was called.
    virtual void WaitForChange(const std::vector<WindowId>& windows, int timeoutMs) {
        (void)windows;
        (void)timeoutMs;
    }
    // From any thread: ends the current or the next WaitForChange at once.
    virtual void Wake() {}
};

// Activation and synthetic keys, used by the paste frame on the GUI thread. No call blocks for
// longer than a round trip to the window system: waiting is the paste frame's job, done with
// timers, so that the GUI thread keeps serving the clipboard meanwhile.
class InputTarget {
  public:
    virtual ~InputTarget() = default;
    // Ask for `target` to come to the front with the keyboard focus; `own` is Kazelo's window.
    virtual void ActivateTarget(WindowId target, WindowId own) = 0;
    // True once `target` holds the keyboard focus and the window system agrees that it is the
    // active window (so that no earlier activation request can still take the focus away).
    virtual bool TargetHasFocus(WindowId target) = 0;
    // Lets go of the modifier keys the user holds now (Shift, Alt, Super, ...), so that the
    // target sees a plain Ctrl+V; they are remembered for RestoreModifiers.
    virtual void ReleaseModifiers() = 0;
    virtual void SendKey(Key key, bool down) = 0;
    // Presses again what ReleaseModifiers let go.
    virtual void RestoreModifiers() = 0;
    // True once the window system shows every key Kazelo let go as up. A window manager's grab
    // can freeze the keyboard (fluxbox holds it while it handles a click on an unfocused
    // window): the keys sent meanwhile wait in the server, whose view still shows the last
    // chord's keys down until it thaws. The next chord waits for this, so that ReleaseModifiers
    // reads what the user holds, not Kazelo's own Ctrl.
    virtual bool KeysLetGo() { return true; }
    // Undo what ActivateTarget attached (Win32 thread input); flush pending requests.
    virtual void ReleaseTarget() = 0;
    // False when the window system would drop synthetic keys sent to `target` (on Windows: a
    // target with more rights than Kazelo). Asked once per delivery, before anything is sent.
    virtual bool KeysReach(WindowId target) {
        (void)target;
        return true;
    }
    // Asks the program of `target` to answer once it has handled every event the window system
    // sent it before the ask, the chord's keys among them (on X11 a _NET_WM_PING). False when
    // it cannot be asked (a program without that protocol, other window systems): the paste
    // frame then judges by time alone.
    virtual bool AskTargetCaughtUp(WindowId target) {
        (void)target;
        return false;
    }
    // True once the program has answered the last AskTargetCaughtUp.
    virtual bool TargetCaughtUp() { return false; }
};

// The clipboard write, on the GUI thread.
class ClipboardWriter {
  public:
    virtual ~ClipboardWriter() = default;
    // Throws KazeloError(kClipboardError) when the clipboard cannot be taken.
    virtual void SetText(const std::string& cp932) = 0;
    // The same for a text that has no CP932 form (the standard emoji): offered as Unicode text
    // only (UTF-8; UTF-16 on Windows), without the Shift-JIS bytes.
    virtual void SetUtf8Text(const std::string& utf8) = 0;
    // True while Kazelo still owns the clipboard with the text it set last.
    virtual bool Owned() = 0;
    // How many times another program has read the text set last (any of its formats); it only
    // grows. The paste frame compares it before and after the keys to learn that the target
    // took the text.
    virtual int Fetches() = 0;
    // How many times another program has asked the clipboard anything (the list of its types
    // too, which Fetches does not count); it only grows. A target may ask several times for one
    // paste and drop it when the text changes meanwhile: the paste frame keeps the text until
    // these have stopped.
    virtual int Requests() { return Fetches(); }
    // Offers the text set last as the PRIMARY selection too (true), for targets that paste
    // PRIMARY; or gives PRIMARY up again if Kazelo still holds it (false). What another program
    // had in PRIMARY is not restored: it was never Kazelo's. Window systems without a PRIMARY
    // selection do nothing.
    virtual void OfferPrimary(bool offer) { (void)offer; }
    // True once the PRIMARY offered last can be read by every program that pastes it. Under
    // XWayland an X program asks the X server, which learns of the selection only when the
    // compositor's X11 window manager takes PRIMARY there on its behalf, some time after
    // Kazelo set it: a Shift+Insert before that pastes nothing.
    virtual bool PrimaryReached() { return true; }

    // What the clipboard held before Kazelo's text, on request (see PasteFrame): Keep copies
    // every format the clipboard offers now, at most kKeptClipboardBytes in all, and answers
    // whether it kept anything (nothing for an empty clipboard, one larger than the bound, or a
    // window system where it cannot be done). Restore puts the copy back on the clipboard, as
    // the clipboard's owner from then on (Owned() is then false); it answers true when it took
    // the keyboard focus from the target for that (GNOME takes the clipboard only from the
    // program with the focus), which then has to be asked back. Forget drops the copy, also
    // once it is back. Writers that cannot keep anything leave all three as they are.
    virtual bool Keep() { return false; }
    virtual bool Restore() { return false; }
    virtual void Forget() {}
};

// The most a clipboard's formats may hold together to be kept for restoring: larger contents
// (a big image, say) are not copied, and stay replaced by Kazelo's text.
inline constexpr std::size_t kKeptClipboardBytes = 16 * 1024 * 1024;

// One-shot timers on the GUI thread: a step runs from the event loop after at least `ms`
// milliseconds. NowMs is a monotonic clock in milliseconds.
class Scheduler {
  public:
    virtual ~Scheduler() = default;
    virtual void After(int ms, std::function<void()> step) = 0;
    virtual std::int64_t NowMs() = 0;
};

// Everything a running Kazelo needs from the window system.
class DeliveryBackend {
  public:
    virtual ~DeliveryBackend() = default;
    virtual std::unique_ptr<WindowSource> NewWindowSource() = 0;  // for the Watcher's thread
    virtual InputTarget& Input() = 0;
    virtual ClipboardWriter& Clipboard() = 0;
    virtual Scheduler& Timers() = 0;
    // From now on, calls `destroyed` on the GUI thread when Kazelo's window (`own` names it at
    // that moment) is destroyed by the window system, e.g. by another program (X11 lets any
    // client destroy any window). Where that cannot happen, nothing is ever called. Empty
    // functions end the watch.
    virtual void WatchOwnWindow(std::function<WindowId()> own, std::function<void()> destroyed) {
        (void)own;
        (void)destroyed;
    }
};

}  // namespace kazelo
