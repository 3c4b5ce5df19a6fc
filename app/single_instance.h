#pragma once
// One Kazelo per user and desktop (where Qt has its network module: not in the Windows build,
// whose static Qt is made without it; single_instance_none.cpp stands in there): the first one
// listens on a local socket of the user's own (owner-only permissions, in a folder only the user
// may enter, and each caller checked to be the same user); a later `kazelo`, `kazelo --search` or
// `kazelo --insert NAME` hands its request to it and ends. The desktop's own keyboard settings can
// so bind a key to `kazelo --search`.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/instance_request.h"

class QLocalServer;
class QLocalSocket;

namespace kazelo {

// The socket of this user and display (on Windows, a pipe name of the user's own); empty when
// there is no display to tell instances apart, or on a platform that is none (offscreen,
// minimal: screenshots and measurements run side by side).
QString InstanceSocketName();

// Before the QApplication exists (a QCoreApplication is made for the while): hands `request`
// to the Kazelo listening at `socket` and returns its answer; nullopt when none listens there
// (or the one there is closing).
std::optional<InstanceAnswer> AskRunningKazelo(const QString& socket,
                                               const InstanceRequest& request,
                                               int timeoutMs = 3000);

class InstanceServer : public QObject {
  public:
    using Handler = std::function<InstanceAnswer(const InstanceRequest&)>;
    InstanceServer(Handler handler, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens at `socket`: its folder is made for the user only (or must already be the user's
    // and closed to others), a socket left by a Kazelo that died is replaced. False, with
    // `why` set, when it cannot; Kazelo then runs alone without it.
    bool Listen(const QString& socket, std::string& why);
    QString Socket() const;

  private:
    void Accept();
    void Serve(QLocalSocket* client);

    Handler handler_;
    QLocalServer* server_;
};

// True when the peer of the connected local socket `descriptor` runs as this process's user
// (Linux: SO_PEERCRED; BSD: getpeereid); true on Windows, whose pipe admits only the user.
bool PeerIsThisUser(qintptr descriptor);

}  // namespace kazelo
