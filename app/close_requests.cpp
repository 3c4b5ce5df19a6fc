#include "app/close_requests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include "app/KazeloUnit1.h"
#include "app/error_box.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace kazelo {

#ifndef _WIN32
namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe that carries signals into the event loop.
int signalPipeIn = -1;

// Signal handler: only write(), which is async-signal-safe; the event loop does the rest.
extern "C" void OnCloseSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signalPipeIn, &byte, 1);
    errno = saved;
}

}  // namespace

struct CloseRequests::Platform {
    int pipe[2] = {-1, -1};
    struct sigaction saved[std::size(kCloseSignals)] = {};
    std::unique_ptr<QSocketNotifier> notifier;

    ~Platform() {
        for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
            ::sigaction(kCloseSignals[i], &saved[i], nullptr);
        }
        notifier.reset();
        signalPipeIn = -1;
        for (int fd : pipe) {
            if (fd >= 0) ::close(fd);
        }
    }
};
#else
struct CloseRequests::Platform {};
#endif

CloseRequests::CloseRequests(TForm1& form, DeliveryBackend& backend)
    : form_(form), backend_(backend), platform_(std::make_unique<Platform>()) {
#ifndef _WIN32
    Platform& p = *platform_;
    if (::pipe2(p.pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signalPipeIn = p.pipe[1];
        p.notifier = std::make_unique<QSocketNotifier>(p.pipe[0], QSocketNotifier::Read);
        connect(p.notifier.get(), &QSocketNotifier::activated, this, [this] {
            char bytes[64];
            while (::read(platform_->pipe[0], bytes, sizeof bytes) > 0) {
            }
            Close();
        });
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kCloseSignals); ++i) {
            ::sigaction(kCloseSignals[i], &action, &p.saved[i]);
        }
    }
#endif
    // Queued: the destroyed window is closed from the event loop, not from inside the window
    // system's event handling. Kazelo's own destruction at exit is not a request.
    backend.WatchOwnWindow([&form] { return static_cast<WindowId>(form.internalWinId()); },
                           [this] {
                               if (form_.Ending()) return;
                               QMetaObject::invokeMethod(
                                   this, [this] { Close(); }, Qt::QueuedConnection);
                           });
    QCoreApplication::instance()->installEventFilter(this);

    // Asked to save before the session ends: write the settings now, the program goes on (the
    // end may be cancelled; if it comes, the exit writes them again). The error box only where
    // the session manager lets us show one.
    auto save = [this](QSessionManager& manager) {
        try {
            form_.SaveSettingsNow();
        } catch (const std::exception& error) {
            if (manager.allowsErrorInteraction()) {
                ShowErrorBox(&form_, QString::fromUtf8(error.what()));
                manager.release();
            }
        }
    };
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) {
        connect(app, &QGuiApplication::commitDataRequest, this, save);
        connect(app, &QGuiApplication::saveStateRequest, this, save);
    }
}

CloseRequests::~CloseRequests() {
    backend_.WatchOwnWindow({}, {});
}

// A quit request (QCoreApplication::quit, a session manager's "die") becomes a close, so that
// the settings are written before the loop ends; the close ends the loop itself.
bool CloseRequests::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit &&
        !form_.Ending()) {
        Close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CloseRequests::Close() {
    if (form_.Ending()) {
        QCoreApplication::exit(form_.ExitStatus());
        return;
    }
    form_.close();
}

}  // namespace kazelo
