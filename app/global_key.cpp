/*
 * Tries to hold Ctrl+Alt+K in the way that suits the session, and reports how that went. Start
 * goes through the ways compiled in, in order: Plasma's service on Wayland, GNOME Shell's
 * extension, then RegisterHotKey or an X11 grab. Of the GNOME answers only a missing extension
 * lets it go on to the next way; a key already taken ends the attempt. Each way is given the same
 * callback, pressed_, to run at a press.
 */
#include "app/global_key.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QSocketNotifier>
#include <QStringList>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#elif defined(KAZELO_HAVE_X11)
#include <xkbcommon/xkbcommon-keysyms.h>

#include "delivery/x11/x11_global_key.h"
#endif
#ifdef KAZELO_HAVE_KDE_KEY
#include "app/kde_search_key.h"
#endif
#ifdef KAZELO_HAVE_GNOME
#include "app/gnome_search_key.h"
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
        // Only for this type is the message known to be a MSG, so the check must come before the
        // cast.
        if (type != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != kId) return false;
        pressed();
        // True ends the message here: Qt does not handle it further.
        return true;
    }
    // A failed registration leaves `registered` false, so an id this object never obtained is not
    // given up. The hot key belongs to the thread, not to a window, so this must run on the thread
    // that called Start.
    ~Impl() override {
        if (registered) UnregisterHotKey(nullptr, kId);
    }
};
#elif defined(KAZELO_HAVE_X11)
// The order of the members matters: they are destroyed in reverse, so the notifier stops watching
// the descriptor before the key that supplied it goes.
struct GlobalSearchKey::Impl {
    x11::GlobalKey key;
    std::unique_ptr<QSocketNotifier> notifier;
};
#else
// A build without X11 holds no key of its own; `kazelo --search` still works.
struct GlobalSearchKey::Impl {};
#endif

GlobalSearchKey::GlobalSearchKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {}

GlobalSearchKey::~GlobalSearchKey() {
#ifdef _WIN32
    // The filter is taken out while impl_ still exists, as members are destroyed after this body.
    // The dispatcher may already be gone when the application is closing.
    if (impl_ && QAbstractEventDispatcher::instance())
        QAbstractEventDispatcher::instance()->removeNativeEventFilter(impl_.get());
#endif
}

GlobalSearchKey::Outcome GlobalSearchKey::Start(const QString& platform) {
#ifdef KAZELO_HAVE_KDE_KEY
    // Plasma only: other desktops' sessions are left alone (no call on their bus).
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    // The variable is a list: "ubuntu:GNOME" splits into two names, neither of them KDE, and the
    // search goes on below.
    if (platform == QLatin1String("wayland") &&
        desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive)) {
        // The desktop answers later; stderr says how it went.
        (new KdeSearchKey(pressed_, this))->Start();
        return {};
    }
#endif
#ifdef KAZELO_HAVE_GNOME
    // GNOME Shell with Kazelo's extension holds the key for every window; an X server of
    // XWayland's would pass it on only while an X window has the focus.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        (platform == QLatin1String("wayland") || platform == QLatin1String("xcb"))) {
        // Until the key is held the unique_ptr owns it, so each other answer deletes it on
        // leaving, which also removes it from this object's children.
        auto key = std::make_unique<GnomeSearchKey>(pressed_, this);
        switch (key->Start()) {
            case GnomeSearchKey::Hold::Held:
                (void)key.release();  // owned by this object, as its Qt child
                return {true, {}, {}};
            case GnomeSearchKey::Hold::Taken:
                return {false, TakenProblem(), kTakenNote};
            case GnomeSearchKey::Hold::OldExtension:
                return {false,
                        "Kazelo's GNOME Shell extension does not offer " +
                            std::string(kSearchKeyName) +
                            " (one older than this Kazelo: install it again and log in anew)",
                        {}};
            // On "xcb" the X11 grab below is still tried; on "wayland" it returns an empty
            // outcome.
            case GnomeSearchKey::Hold::NoExtension:
                break;
        }
    }
#endif
#ifdef _WIN32
    if (platform != QLatin1String("windows")) return {};
    impl_ = std::make_unique<Impl>();
    impl_->pressed = pressed_;
    // With a null window WM_HOTKEY is posted to this thread's queue, where the filter finds it.
    // MOD_NOREPEAT makes a key kept down count as one press.
    if (!RegisterHotKey(nullptr, Impl::kId, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'K')) {
        impl_.reset();
        return {false, TakenProblem(), kTakenNote};
    }
    impl_->registered = true;
    // Installed only once the key is registered, so the filter never outlives a failed attempt.
    QAbstractEventDispatcher::instance()->installNativeEventFilter(impl_.get());
    return {true, {}, {}};
#elif defined(KAZELO_HAVE_X11)
    if (platform != QLatin1String("xcb")) return {};
    impl_ = std::make_unique<Impl>();
    // Every answer but Held drops impl_ before returning, so after Start a non-null impl_ means
    // that the key is held.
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
    // Presses arrive on the key's own descriptor; the notifier brings them into the event loop of
    // the thread that called Start.
    impl_->notifier = std::make_unique<QSocketNotifier>(
        static_cast<qintptr>(impl_->key.Descriptor()), QSocketNotifier::Read);
    connect(impl_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // Presses read together run the callback once: a count of 3 opens the search a single
        // time, and a wake-up without a press does nothing.
        if (impl_->key.TakePresses() > 0) pressed_();
    });
    return {true, {}, {}};
#else
    (void)platform;
    return {};
#endif
}

}  // namespace kazelo
