/*
 * A delivery backend that reaches no window: each action is accepted and dropped, and the window
 * sources it makes report window 0 with an empty title.
 */
#include "app/null_backend.h"

namespace kazelo {
namespace {

class NullSource : public WindowSource {
  public:
    WindowId ForegroundWindow() override { return 0; }
    std::string WindowTitle(WindowId) override { return {}; }
};

class NullBackend : public DeliveryBackend, InputTarget, ClipboardWriter {
  public:
    std::unique_ptr<WindowSource> NewWindowSource() override {
        return std::make_unique<NullSource>();
    }
    // The backend is its own input target and clipboard writer, so both references last only as
    // long as the backend does.
    InputTarget& Input() override { return *this; }
    ClipboardWriter& Clipboard() override { return *this; }

  private:
    void ActivateTarget(WindowId, WindowId) override {}
    void SendKey(Key, bool) override {}
    void ReleaseTarget() override {}
    void SetText(const std::string&) override {}
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace kazelo
