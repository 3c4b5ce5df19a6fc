#pragma once
// A simulated desktop for tests: windows with CP932 titles, a foreground window, a clipboard that
// can be held busy, and a log of every call made through it, in order and with the time.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform.h"

namespace kazelo {

class FakeDesktop : public DeliveryBackend {  // thread-safe (a mutex inside)
  public:
    struct Call {
        std::chrono::steady_clock::time_point at;
        std::string what;
    };

    FakeDesktop();
    ~FakeDesktop() override;

    WindowId AddWindow(std::string titleCp932);  // new id, never 0
    void SetTitle(WindowId, std::string titleCp932);
    void CloseWindow(WindowId);          // title reads empty afterwards
    void SetForeground(WindowId);        // 0 = none
    void SetClipboardBusy(bool busy);    // SetText then throws the clipboard error
    std::string ClipboardBytes() const;  // last text set (CP932 bytes)
    std::vector<Call> Log() const;       // every call, in order, with time
    void ClearLog();
    // Log entry texts: "foreground" , "title <id>", "activate <target> <own>",
    // "key Control down", "key V down", "key V up", "key Control up", "release",
    // "clipboard <hex bytes, lower case, no spaces>", "clipboard busy"
    // Window sources read titles cut as the real ones are (at most 34 bytes, whole characters).
    // Activating an existing window also makes it the foreground window, as on a real desktop.
    std::unique_ptr<WindowSource> NewWindowSource() override;
    InputTarget& Input() override;
    ClipboardWriter& Clipboard() override;

  private:
    class Source;
    class FakeInput;
    class FakeClipboard;

    void Record(std::string what);  // with mutex_ held

    mutable std::mutex mutex_;
    std::map<WindowId, std::string> titles_;
    WindowId nextId_ = 0x400001;
    WindowId foreground_ = 0;
    bool clipboardBusy_ = false;
    std::string clipboard_;
    std::vector<Call> log_;
    std::unique_ptr<FakeInput> input_;
    std::unique_ptr<FakeClipboard> clipboardWriter_;
};

}  // namespace kazelo
