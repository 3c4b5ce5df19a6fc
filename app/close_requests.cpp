#include "app/close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include "app/KazeloUnit1.h"
#include "app/error_box.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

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

// X11: a DestroyNotify of the window itself means another client destroyed it.
class WindowDestroyedFilter : public QAbstractNativeEventFilter {
  public:
    WindowDestroyedFilter(TForm1& form, std::function<void()> onDestroyed)
        : form_(form), onDestroyed_(std::move(onDestroyed)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == form_.internalWinId() && !form_.Ending()) onDestroyed_();
        return false;
    }

  private:
    TForm1& form_;
    std::function<void()> onDestroyed_;
};

}  // namespace

struct CloseRequests::Platform {
    int pipe[2] = {-1, -1};
    struct sigaction saved[std::size(kCloseSignals)] = {};
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<WindowDestroyedFilter> destroyed;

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

CloseRequests::CloseRequests(TForm1& form) : form_(form), platform_(std::make_unique<Platform>()) {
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
    // Queued: the destroyed window is closed from the event loop, not from inside the filter.
    p.destroyed = std::make_unique<WindowDestroyedFilter>(form, [this] {
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
    });
    QCoreApplication::instance()->installNativeEventFilter(p.destroyed.get());
#endif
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
#ifndef _WIN32
    if (platform_->destroyed) {
        QCoreApplication::instance()->removeNativeEventFilter(platform_->destroyed.get());
    }
#endif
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
