/*
 * Joins a platform's input target and window-source factory with Qt's clipboard and event-loop
 * timers into one DeliveryBackend, which owns them all and lends out references that must not
 * outlive it.
 */
#include "qt_backend.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <utility>

#include "qt_clipboard.h"

namespace kazelo {

namespace {

// Steps of a delivery run from Qt's event loop; precise timers, as the key hold is timed.
class QtTimers : public Scheduler {
  public:
    void After(int ms, std::function<void()> step) override {
        // The application object as context runs the step on its thread and drops it once the
        // application is destroyed; even with 0 ms the step never runs inside After itself.
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(step));
    }
    std::int64_t NowMs() override {
        using namespace std::chrono;
        // The clock's starting point is arbitrary, so only differences between two readings mean
        // anything.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

class QtBackend : public DeliveryBackend {
  public:
    QtBackend(std::unique_ptr<InputTarget> input,
              std::function<std::unique_ptr<WindowSource>()> newWindowSource)
        : input_(std::move(input)),
          newWindowSource_(std::move(newWindowSource)),
          clipboard_(NewQtClipboardWriter()) {}

    // Each call runs the factory anew and hands the source to the caller; an empty factory would
    // throw std::bad_function_call here.
    std::unique_ptr<WindowSource> NewWindowSource() override { return newWindowSource_(); }
    // Dereferenced unchecked: the backend must be built with a non-null input.
    InputTarget& Input() override { return *input_; }
    ClipboardWriter& Clipboard() override { return *clipboard_; }
    Scheduler& Timers() override { return timers_; }

  private:
    QtTimers timers_;
    std::unique_ptr<InputTarget> input_;
    std::function<std::unique_ptr<WindowSource>()> newWindowSource_;
    std::unique_ptr<ClipboardWriter> clipboard_;
};

}  // namespace

std::unique_ptr<Scheduler> NewQtTimers() {
    return std::make_unique<QtTimers>();
}

std::unique_ptr<DeliveryBackend> MakeQtBackend(
    std::unique_ptr<InputTarget> input,
    std::function<std::unique_ptr<WindowSource>()> newWindowSource) {
    return std::make_unique<QtBackend>(std::move(input), std::move(newWindowSource));
}

}  // namespace kazelo
