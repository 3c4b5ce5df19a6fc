#pragma once
// Ctrl+Alt+K on KDE Plasma (Wayland): registered with Plasma's own global shortcuts service
// (org.kde.kglobalaccel on the session bus, served by KWin), which lends keys to any program of
// the session as KDE's own programs get theirs. It shows in System Settings, Shortcuts, under
// Kazelo, where the user may change it; the key stored there wins over Ctrl+Alt+K. The talk
// runs on the GUI thread's event loop without waiting there; each answer is bounded, and stderr
// says what came of it. The key is let go (set inactive) when Kazelo ends.
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kazelo {

class KdeSearchKey : public QObject {
    Q_OBJECT
  public:
    // `pressed` runs on the GUI thread at each press.
    explicit KdeSearchKey(std::function<void()> pressed, QObject* parent = nullptr);
    ~KdeSearchKey() override;

    // Asks the session bus whether Plasma's service runs and, if so, registers the key; returns
    // at once.
    void Start();

    // The longest wait for one answer of the bus.
    static constexpr int kAnswerMs = 5000;

  private slots:
    void OnPressed(const QString& component, const QString& action, qlonglong timestamp);

  private:
    // Calls `method` of org.kde.KGlobalAccel; `then` gets the reply unless it is an error, which
    // is reported as `what` failing.
    void Call(const QString& method, const QVariantList& arguments, const char* what,
              std::function<void(const QDBusPendingCall&)> then);
    void Registered();
    void Bound(const QList<int>& keys);
    void Say(const QString& what) const;

    std::function<void()> pressed_;
    bool active_ = false;
};

}  // namespace kazelo
