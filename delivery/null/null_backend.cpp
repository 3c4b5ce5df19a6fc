/*
 * Answers a delivery as an ideal target would, so the paste steps run to their end with nothing
 * sent: one object is backend, input target and clipboard in one, and a pressed key counts as the
 * clipboard's read.
 */
#include "delivery/null/null_backend.h"

#include <utility>

#include "delivery/qt/qt_backend.h"

namespace kazelo {
namespace {

class NullSource : public WindowSource {
  public:
    WindowId ForegroundWindow() override { return 0; }
    std::string WindowTitle(WindowId) override { return {}; }
};

class NullBackend : public DeliveryBackend, InputTarget, ClipboardWriter {
  public:
    explicit NullBackend(std::unique_ptr<Scheduler> timers) : timers_(std::move(timers)) {}
    std::unique_ptr<WindowSource> NewWindowSource() override {
        return std::make_unique<NullSource>();
    }
    // InputTarget and ClipboardWriter are private bases: callers reach them only through these
    // references, which last as long as the backend.
    InputTarget& Input() override { return *this; }
    ClipboardWriter& Clipboard() override { return *this; }
    Scheduler& Timers() override { return *timers_; }

  private:
    void ActivateTarget(WindowId, WindowId) override {}
    bool TargetHasFocus(WindowId) override { return true; }
    void ReleaseModifiers() override {}
    // For Ctrl+V, Control down adds nothing and V down takes fetches_ from 0 to 1; key releases
    // add nothing, so a chord counts as one read.
    void SendKey(Key key, bool down) override {
        if (key != Key::Control && key != Key::Shift && down) ++fetches_;  // read at once
    }
    void RestoreModifiers() override {}
    void ReleaseTarget() override {}
    void SetText(const std::string&) override {}
    void SetUtf8Text(const std::string&) override {}
    // False would end a paste with the clipboard error before its keys.
    bool Owned() override { return true; }
    int Fetches() override { return fetches_; }

    int fetches_ = 0;
    std::unique_ptr<Scheduler> timers_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeNullBackend() {
    return std::make_unique<NullBackend>(NewQtTimers());
}

}  // namespace kazelo
