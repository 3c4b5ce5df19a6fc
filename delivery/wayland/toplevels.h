#pragma once
// The compositor's list of toplevel windows, as a foreign-toplevel protocol shows it: which one
// is active, their titles, and a request to activate one. Every call with the Desktop's mutex
// held. Each toplevel gets a WindowId of its own for as long as it exists; Kazelo's own windows
// are all named by the id the window system gives Kazelo's main window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "delivery/platform.h"

namespace kazelo::wayland {

class Desktop;

class Toplevels {
  public:
    virtual ~Toplevels() = default;
    // The active toplevel; 0 when none is.
    virtual WindowId Active() = 0;
    // UTF-8 title; empty for a toplevel without title or one that is gone.
    virtual std::string Title(WindowId window) = 0;
    // The toplevel's app_id; empty when it gives none or is gone.
    virtual std::string AppId(WindowId window) = 0;
    // The toplevel's process where the protocol tells it (KWin's does; wlroots' does not);
    // 0 when it does not or the toplevel is gone.
    virtual std::uint32_t Pid(WindowId window) {
        (void)window;
        return 0;
    }
    virtual bool IsActive(WindowId window) = 0;
    // Asks the compositor to activate `window` (keyboard focus included) for the seat.
    virtual void Activate(WindowId window) = 0;
};

// How Kazelo recognises its own toplevels, and the id they are reported under.
struct OwnWindows {
    std::string appId;             // wlroots: the app_id Qt gives Kazelo's windows
    std::function<WindowId()> id;  // thread-safe
};

// wlr-foreign-toplevel-management (wlroots compositors); nullptr when not offered.
std::unique_ptr<Toplevels> NewWlrToplevels(Desktop& desktop, OwnWindows own);
// org_kde_plasma_window_management (KWin); nullptr when not offered.
std::unique_ptr<Toplevels> NewKdeToplevels(Desktop& desktop, OwnWindows own);

// Ids handed to toplevels: never 0, never Kazelo's own id, never one handed out before.
class IdCounter {
  public:
    explicit IdCounter(std::function<WindowId()> own) : own_(std::move(own)) {}
    WindowId Next() {
        WindowId id;
        do {
            id = next_++;
        } while (id == 0 || id == own_());
        return id;
    }

  private:
    std::function<WindowId()> own_;
    WindowId next_ = 0x100;
};

}  // namespace kazelo::wayland
