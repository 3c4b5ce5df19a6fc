/*
 * Passes one request line from a starting process to one already running, over a local socket, and
 * returns one answer line. The asking side runs straight through and blocks with timeouts: name
 * the socket, connect, write, read. The listening side follows Qt's signals: Listen claims the
 * socket, Accept drops peers of other users, and Serve decodes the line, calls the handler,
 * answers and hangs up. Both readers apply the same 4096-byte limit to a line that has not ended.
 */
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <QProcessEnvironment>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace kazelo {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Requests and answers are one short line each.
constexpr qint64 kLineMax = 4096;

// The timeout covers each wait for more bytes, not the whole line. Without a newline, the read
// gives up once more than 4096 bytes are buffered.
std::optional<std::string> ReadLine(QLocalSocket& socket, int timeoutMs) {
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kLineMax || !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    return socket.readLine(kLineMax).toStdString();
}

#ifndef _WIN32
// The socket's folder: made for the user alone, or an existing one that is the user's and
// closed to everybody else (another user could otherwise put a socket of theirs there first).
bool OwnFolder(const QString& folder, std::string& why) {
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder is refused too. It also settles
    // the unchecked mkdir above: an existing folder is fine, and if nothing could be made this
    // call fails.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = folder.toStdString() + " is no folder";
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        why = folder.toStdString() + " belongs to another user";
        return false;
    }
    // Mode 0755 leaves 055 under the mask and is narrowed to 0700; mode 0700 leaves 0 and skips
    // chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        why = folder.toStdString() + " is open to other users";
        return false;
    }
    return true;
}
#endif

}  // namespace

QString InstanceSocketName() {
    const std::string platform = Env("QT_QPA_PLATFORM");
    // Only the start is compared, as Qt accepts arguments after the platform name, separated by a
    // colon.
    if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return {};
#ifdef _WIN32
    // A pipe name per user and session; Windows keeps it to the user with UserAccessOption.
    const QString user = qEnvironmentVariable("USERNAME");
    const QString session = qEnvironmentVariable("SESSIONNAME");
    return QStringLiteral("kazelo-%1-%2").arg(user, session);
#else
    const QString fallback = QDir::temp().filePath(
        QStringLiteral("kazelo-%1").arg(static_cast<qulonglong>(::geteuid())));
    return QString::fromStdString(InstanceSocketPath(Env("XDG_RUNTIME_DIR"), fallback.toStdString(),
                                                     Env("WAYLAND_DISPLAY"), Env("DISPLAY")));
#endif
}

// Failures up to the finished write give nullopt, as if none were running. Once the request is
// out, silence or an unreadable reply gives an answer with false and a reason instead, because the
// other process may already have acted on it. Each step gets the timeout afresh.
std::optional<InstanceAnswer> AskRunningKazelo(const QString& socketName,
                                               const InstanceRequest& request, int timeoutMs) {
    if (socketName.isEmpty()) return std::nullopt;
#ifndef _WIN32
    // Nothing there: none runs, and the start goes on without a detour through Qt.
    if (!QFileInfo::exists(socketName)) return std::nullopt;
#endif
    // Declared before the socket so that it is destroyed after it. QCoreApplication keeps
    // referring to argc and argv, hence the statics.
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "kazelo";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(timeoutMs)) return std::nullopt;
    const std::string asked = EncodeRequest(request);
    socket.write(asked.data(), static_cast<qint64>(asked.size()));
    if (!socket.waitForBytesWritten(timeoutMs)) return std::nullopt;
    const auto line = ReadLine(socket, timeoutMs);
    if (!line) return InstanceAnswer{false, "the running Kazelo did not answer"};
    const auto answer = DecodeAnswer(*line);
    if (!answer) return InstanceAnswer{false, "the running Kazelo answered something else"};
    if (answer->closing) return std::nullopt;  // as good as none: this one starts
    return answer;
}

bool PeerIsThisUser(qintptr descriptor) {
#if defined(_WIN32)
    (void)descriptor;
    return true;
#elif defined(__linux__)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // A failed query counts as another user, so the caller drops the connection.
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(static_cast<int>(descriptor), &uid, &gid) != 0) return false;
    return uid == ::geteuid();
#endif
}

InstanceServer::InstanceServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
    // Takes effect only if set before listen().
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer() {
    server_->close();  // removes the socket file: the next Kazelo starts its own
}

QString InstanceServer::Socket() const {
    return server_->fullServerName();
}

bool InstanceServer::Listen(const QString& socket, std::string& why) {
#ifndef _WIN32
    if (!OwnFolder(QFileInfo(socket).path(), why)) return false;
#endif
    // A Kazelo that takes calls there is running: Listen is not for a second one. A socket
    // that takes none was left by one that died.
    QLocalSocket probe;
    // The probe has to come before removeServer below, which would otherwise take the socket away
    // from a running instance.
    probe.connectToServer(socket);
    if (probe.waitForConnected(500)) {
        why = "another Kazelo listens at " + socket.toStdString();
        return false;
    }
    if (server_->listen(socket)) return true;
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(socket);
        if (server_->listen(socket)) return true;
    }
    why = server_->errorString().toStdString();
    return false;
}

void InstanceServer::Accept() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        // Connected before the user check, so that the abort below also leads to the client's
        // deletion.
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (!PeerIsThisUser(client->socketDescriptor())) {
            client->abort();
            continue;
        }
        connect(client, &QLocalSocket::readyRead, this, [this, client] { Serve(client); });
        // Bytes that arrived before readyRead was connected raise no new signal, so a line already
        // complete is served here.
        if (client->canReadLine()) Serve(client);
    }
}

// An incomplete line is left in the buffer until the next readyRead calls this again. The handler
// runs synchronously, and each connection gets one answer.
void InstanceServer::Serve(QLocalSocket* client) {
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > kLineMax) client->abort();
        return;
    }
    const std::string line = client->readLine(kLineMax).toStdString();
    const auto request = DecodeRequest(line);
    const InstanceAnswer answer =
        request ? handler_(*request)
                : InstanceAnswer{false, "this Kazelo does not understand the request"};
    const std::string text = EncodeAnswer(answer);
    client->write(text.data(), static_cast<qint64>(text.size()));
    // Closes only after the pending answer has been written, unlike abort().
    client->disconnectFromServer();
}

}  // namespace kazelo
