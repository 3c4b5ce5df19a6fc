#include <poll.h>

#include <optional>

#include "bridge.h"
#include "delivery/debug_trace.h"
#include "delivery/poll_deadline.h"
#include "delivery/wake_event.h"
#include "shell_desktop.h"
#include "texts/cp932.h"

namespace kazelo::gnome {

namespace {

class ShellSource : public WindowSource {
  public:
    ShellSource(std::unique_ptr<Bridge> bridge, OwnWindows own)
        : bridge_(std::move(bridge)), own_(std::move(own)) {
        bridge_->Subscribe();
    }

    WindowId ForegroundWindow() override {
        bridge_->Process();
        bridge_->TakeChanged();
        const std::optional<Focus> focus = bridge_->FocusedWindow();
        if (trace_ && focus && focus->id != lastFocus_) {
            lastFocus_ = focus->id;
            trace_("shell: in front " + std::to_string(focus->id) + " of process " +
                   std::to_string(focus->pid));
        }
        focus_ = focus.value_or(Focus{});
        if (!focus || focus->id == 0) return 0;
        if (focus->pid == own_.pid) return own_.id();
        return kShellIdBase + focus->id;
    }

    // CP932 with "?" for characters it lacks, at most 34 bytes, never cut inside a character.
    std::string WindowTitle(WindowId window) override {
        if (window <= kShellIdBase || window == own_.id()) return {};
        const std::optional<std::string> title = bridge_->Title(window - kShellIdBase);
        if (!title) return {};
        return std::string(Cp932Prefix(Utf8ToCp932(*title), kTitleBytes));
    }

    std::vector<std::string> WindowIdentity(WindowId window) override {
        if (window <= kShellIdBase || window == own_.id()) return {};
        const std::optional<std::string> identity = bridge_->Identity(window - kShellIdBase);
        if (!identity || identity->empty()) return {};
        return {*identity};
    }

    // The shell names the process of the window in front (the one that becomes the target),
    // as of the last look at it.
    std::optional<std::uint32_t> WindowProcess(WindowId window) override {
        if (window <= kShellIdBase || focus_.pid == 0 || kShellIdBase + focus_.id != window) {
            return std::nullopt;
        }
        return focus_.pid;
    }

    bool Watching() override { return true; }

    // Returns once the shell said that something changed (or the extension came or went).
    void WaitForChange(const std::vector<WindowId>&, int timeoutMs) override {
        const PollDeadline deadline(timeoutMs);
        for (;;) {
            const bool connected = bridge_->Process();
            if (bridge_->TakeChanged()) return;
            const std::optional<int> wait = deadline.Next();
            if (!wait) return;
            // A broken connection: the shell is asked again after a while, as by a source
            // without signals.
            const int timeout = connected ? *wait : (*wait < 0 || *wait > 1000 ? 1000 : *wait);
            pollfd fds[2] = {{wake_.Fd(), POLLIN, 0},
                             {connected ? bridge_->Fd() : -1, bridge_->PollEvents(), 0}};
            if (poll(fds, 2, timeout) == 0) return;
            if (fds[0].revents != 0) {
                wake_.Take();
                return;
            }
        }
    }

    void Wake() override { wake_.Signal(); }

  private:
    std::unique_ptr<Bridge> bridge_;
    OwnWindows own_;
    WakeEvent wake_;  // what Wake signals
    DebugTrace trace_ = TraceFromEnvironment();
    std::uint32_t lastFocus_ = 0;
    Focus focus_;  // the window in front at the last look
};

}  // namespace

std::unique_ptr<WindowSource> NewShellWindowSource(OwnWindows own) {
    auto bridge = Bridge::Open();
    if (!bridge) return nullptr;
    return std::make_unique<ShellSource>(std::move(bridge), std::move(own));
}

}  // namespace kazelo::gnome
