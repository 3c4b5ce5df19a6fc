#include "app/kde_search_key.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>
#include <cstdio>

#include "app/global_key.h"

namespace kazelo {
namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");
// Kazelo's component and its one action: unique names, then the names System Settings shows.
const QStringList kAction{QStringLiteral("kazelo"), QStringLiteral("search"),
                          QStringLiteral("Kazelo"), QStringLiteral("検索 - Kazelo")};
// The component's object, where its presses are signalled.
const QString kComponentPath = QStringLiteral("/component/kazelo");
// setShortcut's flag: the action is present (its program runs); without NoAutoloading the
// key stored for it, when there is one, is kept instead of the one given.
constexpr uint kSetPresent = 2;

constexpr int SearchKeyCode() {
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K).toCombined();
}

}  // namespace

KdeSearchKey::KdeSearchKey(std::function<void()> pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {}

KdeSearchKey::~KdeSearchKey() {
    if (!active_) return;
    // Lets the key go while Kazelo does not run (the desktop keeps its setting). Kazelo is
    // ending: a short wait for the answer keeps the message from being lost with the process.
    QDBusMessage inactive = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
        QStringLiteral("setInactive"));
    inactive << kAction;
    QDBusConnection::sessionBus().call(inactive, QDBus::Block, 1000);
}

void KdeSearchKey::Say(const QString& what) const {
    std::fprintf(stderr, "kazelo: %s\n", what.toLocal8Bit().constData());
}

void KdeSearchKey::Start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Say(QStringLiteral("no session bus, so no %1 of Kazelo's own: bind a key to "
                           "`kazelo --search` in the desktop's keyboard settings")
                .arg(QLatin1String(kSearchKeyName)));
        return;
    }
    // Asked first, as calling the service would start it (its bus activation) on desktops that
    // do not use it.
    QDBusMessage has = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    has << kService;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(has, kAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<bool> reply = *w;
        if (reply.isError() || !reply.value()) {
            Say(QStringLiteral("no %1 of Kazelo's own: the desktop offers no global shortcuts "
                               "service (no %2 on the session bus); bind a key to `kazelo "
                               "--search` in the desktop's keyboard settings")
                    .arg(QLatin1String(kSearchKeyName), kService));
            return;
        }
        // Before the key is bound: a press can come as soon as it is.
        QDBusConnection::sessionBus().connect(kService, kComponentPath,
                                              QStringLiteral("org.kde.kglobalaccel.Component"),
                                              QStringLiteral("globalShortcutPressed"), this,
                                              SLOT(OnPressed(QString, QString, qlonglong)));
        Call(QStringLiteral("doRegister"), {kAction}, "registration",
             [this](const QDBusPendingCall&) { Registered(); });
    });
}

void KdeSearchKey::Call(const QString& method, const QVariantList& arguments, const char* what,
                        std::function<void(const QDBusPendingCall&)> then) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), method);
    call.setArguments(arguments);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, what, then = std::move(then)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (w->isError()) {
                    Say(QStringLiteral("no %1 of Kazelo's own: the desktop's global shortcuts "
                                       "service failed the %2 (%3)")
                            .arg(QLatin1String(kSearchKeyName), QLatin1String(what),
                                 w->error().message()));
                    return;
                }
                then(*w);
            });
}

void KdeSearchKey::Registered() {
    active_ = true;
    Call(QStringLiteral("setShortcut"),
         {kAction, QVariant::fromValue(QList<int>{SearchKeyCode()}), kSetPresent}, "key",
         [this](const QDBusPendingCall& call) {
             QDBusPendingReply<QList<int>> reply = call;
             Bound(reply.value());
         });
}

void KdeSearchKey::Bound(const QList<int>& keys) {
    QStringList names;
    for (int key : keys) {
        if (key != 0) names << QKeySequence(key).toString(QKeySequence::PortableText);
    }
    if (names.isEmpty()) {
        Say(QStringLiteral("%1 is held by another program (the desktop's own shortcuts, say): "
                           "choose a key for Kazelo's search in System Settings, Shortcuts")
                .arg(QLatin1String(kSearchKeyName)));
        return;
    }
    Say(QStringLiteral("the search key is %1, through the desktop's global shortcuts (System "
                       "Settings, Shortcuts, Kazelo)")
            .arg(names.join(QStringLiteral(", "))));
}

void KdeSearchKey::OnPressed(const QString& component, const QString& action, qlonglong) {
    if (component == kAction[0] && action == kAction[1]) pressed_();
}

}  // namespace kazelo
