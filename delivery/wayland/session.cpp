#include "session.h"

#include <poll.h>

#include <optional>
#include <stdexcept>

#include "clipboard.h"
#include "delivery/new_window_settle.h"
#include "delivery/poll_deadline.h"
#include "delivery/wake_event.h"
#include "desktop.h"
#include "keyboard.h"
#include "texts/cp932.h"

namespace kazelo::wayland {

namespace {

// The compositor tells of every change: the Watcher sleeps until one comes (or Wake).
class Source : public WindowSource {
  public:
    Source(Desktop& desktop, Toplevels& toplevels) : desktop_(desktop), toplevels_(toplevels) {}

    WindowId ForegroundWindow() override {
        std::lock_guard lock(desktop_.Mutex());
        desktop_.Pump();
        seen_ = desktop_.Changes();
        return toplevels_.Active();
    }

    // CP932 with "?" for characters it lacks, at most 34 bytes, never cut inside a character.
    std::string WindowTitle(WindowId window) override {
        std::lock_guard lock(desktop_.Mutex());
        desktop_.Pump();
        seen_ = desktop_.Changes();
        return std::string(Cp932Prefix(Utf8ToCp932(toplevels_.Title(window)), kTitleBytes));
    }

    std::vector<std::string> WindowIdentity(WindowId window) override {
        std::lock_guard lock(desktop_.Mutex());
        std::string appId = toplevels_.AppId(window);
        if (appId.empty()) return {};
        return {std::move(appId)};
    }

    std::optional<std::uint32_t> WindowProcess(WindowId window) override {
        std::lock_guard lock(desktop_.Mutex());
        const std::uint32_t pid = toplevels_.Pid(window);
        if (pid == 0) return std::nullopt;
        return pid;
    }

    bool Watching() override { return true; }

    // Returns once anything changed since the last read, the newest window given its grace
    // (new_window_settle.h). Another thread may read the events first: the Desktop's change
    // event wakes this one then.
    void WaitForChange(const std::vector<WindowId>&, int timeoutMs) override {
        const PollDeadline deadline(timeoutMs);
        for (;;) {
            bool connected, changed;
            std::chrono::steady_clock::time_point newWindowAt;
            {
                std::lock_guard lock(desktop_.Mutex());
                connected = desktop_.Pump();
                newWindowAt = desktop_.NewWindowAt();
                changed = desktop_.Changes() != seen_;
            }
            // (Without the lock: the GUI thread's clipboard and keys go on meanwhile.)
            if (changed) {
                SettleNewWindow(wake_, newWindowAt);
                return;
            }
            const std::optional<int> wait = deadline.Next();
            if (!wait) return;
            pollfd fds[3] = {{wake_.Fd(), POLLIN, 0},
                             {desktop_.ChangeEvent().Fd(), POLLIN, 0},
                             {connected ? desktop_.Fd() : -1, POLLIN, 0}};
            if (poll(fds, 3, *wait) == 0) return;
            if (fds[0].revents != 0) {
                wake_.Take();
                return;
            }
            if (fds[1].revents != 0) desktop_.ChangeEvent().Take();
        }
    }

    void Wake() override { wake_.Signal(); }

  private:
    Desktop& desktop_;
    Toplevels& toplevels_;
    WakeEvent wake_;          // what Wake signals
    std::uint64_t seen_ = 0;  // the Desktop's changes when last read
};

class FocusInput : public InputTarget {
  public:
    FocusInput(Desktop& desktop, Toplevels& toplevels, Keyboard& keyboard)
        : desktop_(desktop), toplevels_(toplevels), keyboard_(keyboard) {}

    // The request and a barrier behind it: the focus counts only from answers the compositor
    // gave after it handled the request, never from an older "active" state.
    void ActivateTarget(WindowId target, WindowId own) override {
        std::lock_guard lock(desktop_.Mutex());
        if (target == 0 || target == own) return;
        toplevels_.Activate(target);
        barrier_ = desktop_.StartBarrier();
    }

    bool TargetHasFocus(WindowId target) override {
        std::lock_guard lock(desktop_.Mutex());
        desktop_.Pump();
        return desktop_.Passed(barrier_) && toplevels_.IsActive(target);
    }

    void ReleaseModifiers() override {
        Locked([&] { keyboard_.ReleaseModifiers(); });
    }
    void SendKey(Key key, bool down) override {
        Locked([&] { keyboard_.SendKey(key, down); });
    }
    void RestoreModifiers() override {
        Locked([&] { keyboard_.RestoreModifiers(); });
    }
    void ReleaseTarget() override {
        Locked([] {});
    }

  private:
    // Runs `f` under the lock and sends what it queued at once.
    template <class F>
    void Locked(F&& f) {
        std::lock_guard lock(desktop_.Mutex());
        f();
        desktop_.Pump();
    }

    Desktop& desktop_;
    Toplevels& toplevels_;
    Keyboard& keyboard_;
    std::uint64_t barrier_ = 0;
};

}  // namespace

struct Session::Parts {
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Toplevels> toplevels;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<ClipboardWriter> clipboard;
    std::unique_ptr<FocusInput> input;
};

Protocols ProbeProtocols(const char* display) {
    Protocols found;
    try {
        Desktop desktop(display);
        std::lock_guard lock(desktop.Mutex());
        found.wlrToplevels = desktop.Find("zwlr_foreign_toplevel_manager_v1") != nullptr;
        found.kdeWindows = desktop.Find("org_kde_plasma_window_management") != nullptr;
        found.dataControl = desktop.Find("zwlr_data_control_manager_v1") != nullptr ||
                            desktop.Find("ext_data_control_manager_v1") != nullptr;
        found.virtualKeyboard = desktop.Find("zwp_virtual_keyboard_manager_v1") != nullptr;
        found.fakeInput = desktop.Find("org_kde_kwin_fake_input") != nullptr;
        if (desktop.Seat() == nullptr) return {};
    } catch (const std::runtime_error&) {
        return {};
    }
    return found;
}

std::unique_ptr<Session> Session::Open(const char* display, OwnWindows own) {
    auto parts = std::make_unique<Parts>();
    try {
        parts->desktop = std::make_unique<Desktop>(display);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
    Desktop& desktop = *parts->desktop;
    parts->clipboard = NewDataControlClipboard(desktop);
    {
        std::lock_guard lock(desktop.Mutex());
        // KWin's own protocols where they exist: KWin also offers some of wlroots' (not all).
        parts->toplevels = NewKdeToplevels(desktop, own);
        if (!parts->toplevels) parts->toplevels = NewWlrToplevels(desktop, own);
        try {
            parts->keyboard = NewFakeInputKeyboard(desktop);
            if (!parts->keyboard) parts->keyboard = NewVirtualKeyboard(desktop);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
        if (!parts->toplevels || !parts->keyboard || !parts->clipboard) return nullptr;
        // The toplevels that exist now, and the keymap taken in, before the first use.
        if (!desktop.Roundtrip(5000)) return nullptr;
    }
    parts->input = std::make_unique<FocusInput>(desktop, *parts->toplevels, *parts->keyboard);
    return std::unique_ptr<Session>(new Session(std::move(parts)));
}

Session::Session(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Session::~Session() {
    parts_->clipboard.reset();  // takes the lock itself
    std::lock_guard lock(parts_->desktop->Mutex());
    parts_->input.reset();
    parts_->keyboard.reset();
    parts_->toplevels.reset();
}

std::unique_ptr<WindowSource> Session::NewWindowSource() {
    return std::make_unique<Source>(*parts_->desktop, *parts_->toplevels);
}

InputTarget& Session::Input() {
    return *parts_->input;
}

ClipboardWriter& Session::Clipboard() {
    return *parts_->clipboard;
}

int Session::Fd() const {
    return parts_->desktop->Fd();
}

bool Session::Pump() {
    std::lock_guard lock(parts_->desktop->Mutex());
    return parts_->desktop->Pump();
}

}  // namespace kazelo::wayland
