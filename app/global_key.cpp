#include "app/global_key.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QSocketNotifier>

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef KAZELO_HAVE_X11
#include <xkbcommon/xkbcommon-keysyms.h>

#include "delivery/x11/x11_global_key.h"
#endif
#ifdef KAZELO_HAVE_GNOME
#include "delivery/gnome/bridge.h"
#endif

namespace kazelo {
namespace {

constexpr char kTakenNote[] = "Ctrl+Alt+Kは使用中";

std::string TakenProblem() {
    return std::string(kSearchKeyName) +
           " is held by another program (the desktop's own shortcuts, say): bind a key to "
           "`kazelo --search` in the desktop's keyboard settings instead";
}

}  // namespace

#ifdef _WIN32
// WM_HOTKEY comes to the thread's message queue (no window): a native event filter sees it.
struct GlobalSearchKey::Impl : QAbstractNativeEventFilter {
    static constexpr int kId = 0x4B5A;  // "KZ"
    std::function<void()> pressed;
    bool registered = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != kId) return false;
        pressed();
        return true;
    }
    ~Impl() override {
        if (registered) UnregisterHotKey(nullptr, kId);
    }
};
#else
// The key's presses come on a connection of its own (to the X server, or to GNOME Shell's
// bridge over the session bus), read on the GUI thread when its descriptor is readable.
struct GlobalSearchKey::Impl {
#ifdef KAZELO_HAVE_X11
    x11::GlobalKey key;
#endif
#ifdef KAZELO_HAVE_GNOME
    std::unique_ptr<gnome::Bridge> bridge;
#endif
    std::unique_ptr<QSocketNotifier> notifier;
};
#endif

GlobalSearchKey::GlobalSearchKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {}

GlobalSearchKey::~GlobalSearchKey() {
#ifdef _WIN32
    if (impl_ && QAbstractEventDispatcher::instance())
        QAbstractEventDispatcher::instance()->removeNativeEventFilter(impl_.get());
#endif
}

GlobalSearchKey::Outcome GlobalSearchKey::Start(const QString& platform) {
#ifdef _WIN32
    if (platform != QLatin1String("windows")) return {};
    impl_ = std::make_unique<Impl>();
    impl_->pressed = pressed_;
    if (!RegisterHotKey(nullptr, Impl::kId, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'K')) {
        impl_.reset();
        return {false, TakenProblem(), kTakenNote};
    }
    impl_->registered = true;
    QAbstractEventDispatcher::instance()->installNativeEventFilter(impl_.get());
    return {true, {}, {}};
#else
    impl_ = std::make_unique<Impl>();
#ifdef KAZELO_HAVE_GNOME
    // GNOME Shell with Kazelo's extension holds the key for every window, Wayland's and
    // XWayland's alike; an X server of its own would pass it on only while an X window has the
    // focus.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr &&
        (platform == QLatin1String("wayland") || platform == QLatin1String("xcb"))) {
        impl_->bridge = gnome::Bridge::Open();
        gnome::Bridge* bridge = impl_->bridge.get();
        if (bridge != nullptr && bridge->Present() &&
            bridge->Probe() == gnome::Bridge::Answer::Served) {
            const std::optional<bool> held = bridge->HoldSearchKey();
            if (!held) {
                impl_.reset();
                return {false,
                        "Kazelo's GNOME Shell extension does not offer " +
                            std::string(kSearchKeyName) +
                            " (one older than this Kazelo: install it again and log in anew)",
                        {}};
            }
            if (!*held) {
                impl_.reset();
                return {false, TakenProblem(), kTakenNote};
            }
            impl_->notifier = std::make_unique<QSocketNotifier>(
                static_cast<qintptr>(bridge->Fd()), QSocketNotifier::Read);
            connect(impl_->notifier.get(), &QSocketNotifier::activated, this, [this, bridge] {
                bridge->Process();
                if (bridge->TakeSearchKey()) pressed_();
            });
            bridge->Process();  // what came with the answer
            return {true, {}, {}};
        }
        impl_->bridge.reset();
    }
#endif
#ifdef KAZELO_HAVE_X11
    if (platform != QLatin1String("xcb")) return {};
    switch (impl_->key.Hold(XKB_KEY_k, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)) {
        case x11::GlobalKey::Grab::Held:
            break;
        case x11::GlobalKey::Grab::Taken:
            impl_.reset();
            return {false, TakenProblem(), kTakenNote};
        case x11::GlobalKey::Grab::NoKey:
            impl_.reset();
            return {false, "the keyboard has no K key for Ctrl+Alt+K", {}};
        case x11::GlobalKey::Grab::NoConnection:
            impl_.reset();
            return {false, "no connection to the X display for Ctrl+Alt+K", {}};
    }
    impl_->notifier = std::make_unique<QSocketNotifier>(
        static_cast<qintptr>(impl_->key.Descriptor()), QSocketNotifier::Read);
    connect(impl_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        if (impl_->key.TakePresses() > 0) pressed_();
    });
    return {true, {}, {}};
#else
    (void)platform;
    impl_.reset();
    return {};
#endif
#endif
}

}  // namespace kazelo
