#include "qt_backend.h"

#include <utility>

#include "qt_clipboard.h"

namespace kazelo {

namespace {

class QtBackend : public DeliveryBackend {
  public:
    QtBackend(std::unique_ptr<InputTarget> input,
              std::function<std::unique_ptr<WindowSource>()> newWindowSource)
        : input_(std::move(input)),
          newWindowSource_(std::move(newWindowSource)),
          clipboard_(NewQtClipboardWriter()) {}

    std::unique_ptr<WindowSource> NewWindowSource() override { return newWindowSource_(); }
    InputTarget& Input() override { return *input_; }
    ClipboardWriter& Clipboard() override { return *clipboard_; }

  private:
    std::unique_ptr<InputTarget> input_;
    std::function<std::unique_ptr<WindowSource>()> newWindowSource_;
    std::unique_ptr<ClipboardWriter> clipboard_;
};

}  // namespace

std::unique_ptr<DeliveryBackend> MakeQtBackend(
    std::unique_ptr<InputTarget> input,
    std::function<std::unique_ptr<WindowSource>()> newWindowSource) {
    return std::make_unique<QtBackend>(std::move(input), std::move(newWindowSource));
}

}  // namespace kazelo
