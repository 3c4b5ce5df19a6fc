// A stand-in for Kazelo's window that drives the delivery layer on a real X display: it shows
// a small window of its own (Kazelo's window), runs the Watcher with the X11 backend, and
// answers commands, one a line, on standard input:
//
//   own                  -> "own <id>"           its own window
//   target               -> "target <id>"        the Watcher's target
//   title <id>           -> "title <hex>"        that window's title, CP932, as the Watcher reads
//   fixed | auto         -> "mode <0|1>"         the mode button, as clicked
//   paste <hex>          -> "pasted" | "error <message>" | "note <message>"
//                                                one delivery of the CP932 bytes, once it ended
//   wait-title <id> <prefix-hex> <ms>
//                        -> "seen <ms>" | "timeout"   polls the title until it starts so
//   paste-wait <hex> <id> <prefix-hex> <ms>      a delivery, timed from the click to the title
//   steps                -> "steps <n> <id> <w>" how often the Watcher has gone back to waiting
//                                                for a change (each time after a decision), the
//                                                foreground it had read last then (0: none),
//                                                and whether it is waiting now (1) or deciding
//   quit
//
// Handovers of the Watcher are printed when the event loop carries them out:
//   "status <hex>"  (the status panel's new text)   and   "fallback"  (back to auto mode).
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "delivery/paste_frame.h"
#include "delivery/watcher.h"
#include "delivery/x11/x11_backend.h"
#include "delivery/x11/x11_window_source.h"
#include "texts/kazelo_error.h"

namespace kazelo {
namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

// The Watcher's window source, watched: a test waits for the Watcher to have decided on a change
// (it waits for the next change then) rather than for a while.
class CountingSource : public WindowSource {
  public:
    explicit CountingSource(std::unique_ptr<WindowSource> inner) : inner_(std::move(inner)) {}

    WindowId ForegroundWindow() override {
        const WindowId front = inner_->ForegroundWindow();
        front_.store(front);
        return front;
    }
    std::string WindowTitle(WindowId window) override { return inner_->WindowTitle(window); }
    bool TakeDestroyed(WindowId window) override { return inner_->TakeDestroyed(window); }
    std::vector<std::string> WindowIdentity(WindowId window) override {
        return inner_->WindowIdentity(window);
    }
    bool Watching() override { return inner_->Watching(); }
    void WaitForChange(const std::vector<WindowId>& windows, int timeoutMs) override {
        settledFront_.store(front_.load());
        steps_.fetch_add(1);
        waiting_.store(true);
        inner_->WaitForChange(windows, timeoutMs);
        waiting_.store(false);
    }
    void Wake() override { inner_->Wake(); }

    std::string Steps() const {
        const bool waiting = waiting_.load();
        return std::to_string(steps_.load()) + ' ' + std::to_string(settledFront_.load()) + ' ' +
               (waiting ? '1' : '0');
    }

  private:
    std::unique_ptr<WindowSource> inner_;
    std::atomic<WindowId> front_{0};
    std::atomic<WindowId> settledFront_{0};
    std::atomic<long> steps_{0};
    std::atomic<bool> waiting_{false};
};

class Driver : public WatcherView, public PasteReport {
  public:
    explicit Driver(QGuiApplication& app) : app_(app) {
        window_.setTitle("Kazelo - Ver 0.31");
        window_.resize(200, 300);
        window_.setPosition(700, 40);
        window_.show();
        own_ = static_cast<WindowId>(window_.winId());
        backend_ = MakeX11Backend();
        source_ = x11::NewWindowSource();
        auto counted = std::make_unique<CountingSource>(backend_->NewWindowSource());
        counted_ = counted.get();
        watcher_ = std::make_unique<THdlkansiThread>(std::move(counted), *this);
        frame_ = std::make_unique<PasteFrame>(
            *watcher_, *backend_, [this] { return own_; }, *this);
        stdin_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(stdin_.get(), &QSocketNotifier::activated, [this] { ReadCommand(); });
    }

    ~Driver() override {
        frame_.reset();
        watcher_->Terminate();
        watcher_->WaitFor();
    }

    WindowId OwnWindow() override { return own_; }

    void ShowError(const std::string& utf8) override {
        Say("error " + utf8);
        failed_ = true;
    }
    void ShowNote(const std::string& utf8) override {
        Say("note " + utf8);
        failed_ = true;
    }

    void PostStatusText(const std::string& cp932) override {
        QMetaObject::invokeMethod(
            &app_, [cp932] { Say("status " + Hex(cp932)); }, Qt::QueuedConnection);
    }

    void PostFallBackToAuto() override {
        QMetaObject::invokeMethod(
            &app_,
            [this] {
                watcher_->SetMode(THdlkansiThread::Mode::Auto);
                Say("fallback");
            },
            Qt::QueuedConnection);
    }

  private:
    // Reads what has arrived and runs every complete line.
    void ReadCommand() {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            app_.quit();
            return;
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            Run(line);
        }
    }

    void Run(const std::string& line) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "own") {
            Say("own " + std::to_string(own_));
        } else if (command == "target") {
            Say("target " + std::to_string(watcher_->Target().window));
        } else if (command == "title") {
            WindowId id = 0;
            in >> id;
            Say("title " + Hex(source_->WindowTitle(id)));
        } else if (command == "fixed" || command == "auto") {
            using Mode = THdlkansiThread::Mode;
            watcher_->SetMode(command == "fixed" ? Mode::Fixed : Mode::Auto);
            Say(std::string("mode ") + (watcher_->CurrentMode() == Mode::Fixed ? "1" : "0"));
        } else if (command == "paste") {
            std::string hex;
            in >> hex;
            Paste(Unhex(hex), true);
        } else if (command == "wait-title") {
            WindowId id = 0;
            std::string prefix;
            int ms = 0;
            in >> id >> prefix >> ms;
            WaitTitle(id, Unhex(prefix), ms, std::chrono::steady_clock::now());
        } else if (command == "paste-wait") {
            std::string hex, prefix;
            WindowId id = 0;
            int ms = 0;
            in >> hex >> id >> prefix >> ms;
            const auto start = std::chrono::steady_clock::now();
            Paste(Unhex(hex), false);
            WaitTitle(id, Unhex(prefix), ms, start);
        } else if (command == "steps") {
            Say("steps " + counted_->Steps());
        } else if (command == "pid") {
            Say("pid " + std::to_string(::getpid()));
        } else if (command == "quit") {
            app_.quit();
        } else {
            Say("unknown " + command);
        }
    }

    // Queues a delivery; with `report`, says "pasted" once the queue has run dry without an
    // error or note.
    void Paste(const std::string& text, bool report) {
        failed_ = false;
        frame_->Click([&] { return text; });
        if (!report) return;
        auto* timer = new QTimer(&app_);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            if (frame_->Busy()) return;
            if (!failed_) Say("pasted");
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
    }

    // Polls from the event loop, so that the target can fetch the clipboard meanwhile.
    void WaitTitle(WindowId id, const std::string& prefix, int limitMs,
                   std::chrono::steady_clock::time_point start) {
        auto* timer = new QTimer(&app_);
        timer->setInterval(2);
        QObject::connect(timer, &QTimer::timeout, [=, this] {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
            if (source_->WindowTitle(id).starts_with(prefix)) {
                Say("seen " + std::to_string(elapsed));
            } else if (elapsed < limitMs) {
                return;
            } else {
                Say("timeout");
            }
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
    }

    QGuiApplication& app_;
    QWindow window_;
    WindowId own_ = 0;
    std::unique_ptr<DeliveryBackend> backend_;
    std::unique_ptr<WindowSource> source_;
    CountingSource* counted_ = nullptr;  // owned by the Watcher
    std::unique_ptr<THdlkansiThread> watcher_;
    std::unique_ptr<PasteFrame> frame_;
    bool failed_ = false;
    std::unique_ptr<QSocketNotifier> stdin_;
    std::string pending_;
};

}  // namespace
}  // namespace kazelo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    kazelo::Driver driver(app);
    kazelo::Say("ready");
    return app.exec();
}
