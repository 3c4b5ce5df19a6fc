#pragma once
// Kazelo's delivery on a Wayland compositor: the Watcher's window sources, the input target and
// the clipboard writer over one connection (see desktop.h), made from whichever protocols the
// compositor offers: wlroots' (foreign toplevels, virtual keyboard) or KWin's (plasma window
// management, fake input), with wlr-data-control for the clipboard in both.
#include <memory>
#include <string>

#include "delivery/platform.h"
#include "toplevels.h"

namespace kazelo::wayland {

// What a compositor offers of the protocols Kazelo needs.
struct Protocols {
    bool wlrToplevels = false;
    bool kdeWindows = false;
    bool dataControl = false;
    bool virtualKeyboard = false;
    bool fakeInput = false;

    bool Complete() const {
        return (wlrToplevels || kdeWindows) && dataControl && (virtualKeyboard || fakeInput);
    }
};

// Asks the compositor `display` (nullptr: $WAYLAND_DISPLAY) what it offers; all false when
// there is none.
Protocols ProbeProtocols(const char* display);

class Session {
  public:
    // nullptr when there is no compositor or it lacks a protocol.
    static std::unique_ptr<Session> Open(const char* display, OwnWindows own);
    ~Session();

    // Each source reads the shared connection under its lock; any thread may own one.
    std::unique_ptr<WindowSource> NewWindowSource();
    InputTarget& Input();
    ClipboardWriter& Clipboard();

    // The connection's descriptor: when it is readable, call Pump (from any thread). False once
    // the connection is broken (the descriptor then stays readable).
    int Fd() const;
    bool Pump();

  private:
    struct Parts;
    explicit Session(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace kazelo::wayland
