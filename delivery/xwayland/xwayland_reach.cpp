#include "xwayland_reach.h"

#include <utility>

#include "texts/cp932.h"

namespace kazelo {

namespace {

class ReachSource : public WindowSource {
  public:
    ReachSource(std::unique_ptr<WindowSource> x11, std::string outsideTitle)
        : x11_(std::move(x11)), outsideTitle_(std::move(outsideTitle)) {}

    WindowId ForegroundWindow() override {
        const WindowId front = x11_->ForegroundWindow();
        // The wrapped source answers 0 when it has no foreground window; any other id passes
        // through as it is.
        return front == 0 ? kOutsideX11 : front;
    }

    std::string WindowTitle(WindowId window) override {
        if (window == kOutsideX11) return Utf8ToCp932(outsideTitle_);
        return x11_->WindowTitle(window);
    }

    bool TakeDestroyed(WindowId window) override {
        return window != kOutsideX11 && x11_->TakeDestroyed(window);
    }

    std::vector<std::string> WindowIdentity(WindowId window) override {
        if (window == kOutsideX11) return {};
        return x11_->WindowIdentity(window);
    }

    // An X11 terminal is known by its process here too.
    std::optional<std::uint32_t> WindowProcess(WindowId window) override {
        if (window == kOutsideX11) return std::nullopt;
        return x11_->WindowProcess(window);
    }

  private:
    std::unique_ptr<WindowSource> x11_;
    std::string outsideTitle_;
};

class ReachInput : public InputTarget {
  public:
    explicit ReachInput(InputTarget& x11) : x11_(x11) {}

    void ActivateTarget(WindowId target, WindowId own) override {
        if (target != kOutsideX11) x11_.ActivateTarget(target, own);
    }
    bool TargetHasFocus(WindowId target) override {
        return target != kOutsideX11 && x11_.TargetHasFocus(target);
    }
    void ReleaseModifiers() override { x11_.ReleaseModifiers(); }
    void SendKey(Key key, bool down) override { x11_.SendKey(key, down); }
    void RestoreModifiers() override { x11_.RestoreModifiers(); }
    bool KeysLetGo() override { return x11_.KeysLetGo(); }
    void ReleaseTarget() override { x11_.ReleaseTarget(); }
    bool AskTargetCaughtUp(WindowId target) override {
        return target != kOutsideX11 && x11_.AskTargetCaughtUp(target);
    }
    bool TargetCaughtUp() override { return x11_.TargetCaughtUp(); }

  private:
    InputTarget& x11_;
};

class ReachBackend : public DeliveryBackend {
  public:
    // input_ is built from the member x11_, because the parameter is already moved from by then. A
    // null backend would be dereferenced here.
    ReachBackend(std::unique_ptr<DeliveryBackend> x11, std::string outsideTitle)
        : x11_(std::move(x11)), input_(x11_->Input()), outsideTitle_(std::move(outsideTitle)) {}

    std::unique_ptr<WindowSource> NewWindowSource() override {
        return std::make_unique<ReachSource>(x11_->NewWindowSource(), outsideTitle_);
    }
    InputTarget& Input() override { return input_; }
    ClipboardWriter& Clipboard() override { return x11_->Clipboard(); }
    Scheduler& Timers() override { return x11_->Timers(); }
    void WatchOwnWindow(std::function<WindowId()> own, std::function<void()> destroyed) override {
        x11_->WatchOwnWindow(std::move(own), std::move(destroyed));
    }

  private:
    // Must stay declared before input_: members are initialised in this order, and input_ refers
    // to what x11_->Input() returns.
    std::unique_ptr<DeliveryBackend> x11_;
    ReachInput input_;
    std::string outsideTitle_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> ReachableOnly(std::unique_ptr<DeliveryBackend> x11,
                                               std::string outsideTitle) {
    // Null comes back as null, since the ReachBackend constructor calls Input() at once.
    if (!x11) return nullptr;
    return std::make_unique<ReachBackend>(std::move(x11), std::move(outsideTitle));
}

}  // namespace kazelo
