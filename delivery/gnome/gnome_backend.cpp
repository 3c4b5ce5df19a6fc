#include "delivery/gnome/gnome_backend.h"

#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "delivery/debug_trace.h"
#include "delivery/gnome/bridge.h"
#include "delivery/gnome/shell_desktop.h"
#include "delivery/qt/own_window.h"
#include "delivery/qt/qt_backend.h"
#include "delivery/qt/qt_clipboard.h"

namespace kazelo {

namespace {

// Mutter takes a new clipboard text only from the client that has the keyboard focus, and reads
// it at once (its clipboard manager keeps a copy for when the owner quits). A click gives Kazelo
// the focus, but a queued click's text comes after the last delivery handed the focus to its
// target: Kazelo then asks for the focus back and sets the text once Qt has seen the focus
// arrive (mutter moves it a moment after the request). The shell's read tells that the text is
// in place, before the target is asked to the front (Settled) and before the paste frame counts
// the target's read. A text the shell did not take is set again, at most kTries times; then
// Owned() is false and the delivery reports the clipboard's error, never pastes an older text.
class ShellClipboard : public ClipboardWriter {
  public:
    ShellClipboard(std::unique_ptr<gnome::Bridge> bridge, std::uint32_t pid)
        : bridge_(std::move(bridge)), pid_(pid), qt_(NewQtClipboardWriter()) {}

    void SetText(const std::string& cp932) override { Start(cp932, false); }
    void SetUtf8Text(const std::string& utf8) override { Start(utf8, true); }
    bool Owned() override { return !failed_ && !restoring_ && (waitingForFocus_ || qt_->Owned()); }
    int Fetches() override { return qt_->Fetches(); }
    int Requests() override { return qt_->Requests(); }

    // Read through Qt while Kazelo has the focus (the click gave it), which is when mutter
    // tells Kazelo what the clipboard holds.
    bool Keep() override { return qt_->Keep(); }
    // Put back as a text is set: with the focus asked back first. The target, which has the
    // focus now, is asked back by the paste frame once the shell has taken the content.
    bool Restore() override {
        restoring_ = true;
        tries_ = 0;
        failed_ = false;
        settled_ = false;
        Try();
        return waitingForFocus_;
    }
    void Forget() override { qt_->Forget(); }

    bool Settled() {
        if (settled_) return true;
        const auto waited = std::chrono::steady_clock::now() - since_;
        if (waitingForFocus_) {
            if (HaveFocus()) {
                Set();
            } else if (waited >= kFocusBound) {
                Fail("the focus did not come back");
            }
            return settled_;
        }
        if (qt_->Fetches() > readsAtSet_) {
            settled_ = true;
            Trace("read by the shell after " + Ms(waited));
        } else if (waited >= kReadBound) {
            Trace("not read in " + Ms(waited));
            if (tries_ < kTries) {
                Try();
            } else {
                Fail("never taken");
            }
        }
        return settled_;
    }

  private:
    static constexpr auto kReadBound = std::chrono::milliseconds(300);
    static constexpr auto kFocusBound = std::chrono::milliseconds(1000);
    static constexpr int kTries = 3;

    void Start(const std::string& text, bool utf8) {
        text_ = text;
        utf8_ = utf8;
        restoring_ = false;
        tries_ = 0;
        failed_ = false;
        settled_ = false;
        Try();
    }

    // Sets the text now if Kazelo has the focus, else asks for it first.
    void Try() {
        ++tries_;
        since_ = std::chrono::steady_clock::now();
        if (HaveFocus()) {
            Set();
            return;
        }
        bridge_->ActivatePid(pid_);
        waitingForFocus_ = true;
        Trace("the focus asked back first");
    }

    void Set() {
        waitingForFocus_ = false;
        if (restoring_) {
            qt_->Restore();
            if (!QGuiApplication::clipboard()->ownsClipboard()) {
                Fail("Qt refused the former clipboard");
                return;
            }
            since_ = std::chrono::steady_clock::now();
            readsAtSet_ = qt_->Fetches();
            Trace("former clipboard set");
            return;
        }
        try {
            if (utf8_) {
                qt_->SetUtf8Text(text_);
            } else {
                qt_->SetText(text_);
            }
        } catch (const std::exception&) {
            Fail("Qt refused it");
            return;
        }
        // Counted after the set: Qt reads the text itself while setting it.
        since_ = std::chrono::steady_clock::now();
        readsAtSet_ = qt_->Fetches();
        Trace("set");
    }

    // The shell and Qt both see Kazelo's window with the keyboard focus.
    bool HaveFocus() {
        if (QGuiApplication::focusWindow() == nullptr) return false;
        const std::optional<gnome::Focus> focus = bridge_->FocusedWindow();
        return focus && focus->pid == pid_;
    }

    void Fail(const std::string& why) {
        failed_ = true;
        settled_ = true;
        waitingForFocus_ = false;
        Trace("given up: " + why);
    }

    void Trace(const std::string& what) {
        if (trace_) trace_("clipboard: " + what);
    }
    static std::string Ms(std::chrono::steady_clock::duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) +
               " ms";
    }

    std::unique_ptr<gnome::Bridge> bridge_;
    std::uint32_t pid_;
    std::unique_ptr<ClipboardWriter> qt_;
    std::string text_;
    bool utf8_ = false;       // text_ is UTF-8 (the emoji form), not CP932
    bool restoring_ = false;  // what is set is the clipboard's former content, not text_
    std::chrono::steady_clock::time_point since_;
    int readsAtSet_ = 0;
    int tries_ = 0;
    bool waitingForFocus_ = false;
    bool settled_ = true;
    bool failed_ = false;
    DebugTrace trace_ = TraceFromEnvironment();
};

class GnomeBackend : public DeliveryBackend {
  public:
    GnomeBackend(std::unique_ptr<OwnWindowId> own, std::unique_ptr<ShellClipboard> clipboard)
        : own_(std::move(own)), clipboard_(std::move(clipboard)), timers_(NewQtTimers()) {}

    bool Open() {
        input_ = gnome::NewShellInput(Own(), [this] { return clipboard_->Settled(); });
        return input_ != nullptr;
    }

    std::unique_ptr<WindowSource> NewWindowSource() override {
        return gnome::NewShellWindowSource(Own());
    }
    InputTarget& Input() override { return *input_; }
    ClipboardWriter& Clipboard() override { return *clipboard_; }
    Scheduler& Timers() override { return *timers_; }

  private:
    gnome::OwnWindows Own() {
        OwnWindowId* own = own_.get();
        return {[own] { return own->Load(); }, static_cast<std::uint32_t>(getpid())};
    }

    std::unique_ptr<OwnWindowId> own_;
    std::unique_ptr<ShellClipboard> clipboard_;
    std::unique_ptr<InputTarget> input_;
    std::unique_ptr<Scheduler> timers_;
};

}  // namespace

namespace {

// This program's file, as the bridge sees it (/proc/PID/exe).
std::string SelfExe() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("kazelo") : exe.string();
}

// Where the bridge reads the programs it serves besides the installed Kazelo.
std::string ClientsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = config != nullptr && *config == '/'
                             ? std::string(config)
                             : std::string(home != nullptr ? home : "") + "/.config";
    return folder + "/kazelo/bridge-clients";
}

}  // namespace

bool GnomeBridgeRunning() {
    auto bridge = gnome::Bridge::Open();
    return bridge && bridge->Probe() == gnome::Bridge::Answer::Served;
}

std::unique_ptr<DeliveryBackend> MakeGnomeBackend() {
    auto bridge = gnome::Bridge::Open();
    if (!bridge || !bridge->Present()) return nullptr;
    if (bridge->Probe() != gnome::Bridge::Answer::Served) {
        // Refused (or silent) with no X display to fall back on: say why before giving up.
        const gnome::Advice advice = GnomeAdvice();
        if (!advice.box.empty()) std::fprintf(stderr, "kazelo: %s\n", advice.box.c_str());
        return nullptr;
    }
    // The palette stays above the windows it types into.
    bridge->KeepAbove(static_cast<std::uint32_t>(getpid()));
    auto clipboard =
        std::make_unique<ShellClipboard>(std::move(bridge), static_cast<std::uint32_t>(getpid()));
    auto backend =
        std::make_unique<GnomeBackend>(std::make_unique<OwnWindowId>(), std::move(clipboard));
    if (!backend->Open()) return nullptr;
    return backend;
}

gnome::Advice GnomeAdvice() {
    return gnome::AdviceFor(gnome::QueryExtension(), SelfExe(), ClientsFile());
}

}  // namespace kazelo
