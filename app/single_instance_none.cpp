// Without Qt's network module (the Windows build's static Qt is made without it) every Kazelo
// runs on its own: there is no socket to listen at or to ask.
#include "app/single_instance.h"

namespace kazelo {

QString InstanceSocketName() {
    return {};
}

std::optional<InstanceAnswer> AskRunningKazelo(const QString&, const InstanceRequest&, int) {
    return std::nullopt;
}

bool PeerIsThisUser(qintptr) {
    return false;
}

InstanceServer::InstanceServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(nullptr) {}

InstanceServer::~InstanceServer() = default;

QString InstanceServer::Socket() const {
    return {};
}

bool InstanceServer::Listen(const QString&, std::string& why) {
    why = "this build of Kazelo has no Qt network module";
    return false;
}

void InstanceServer::Accept() {}
void InstanceServer::Serve(QLocalSocket*) {}

}  // namespace kazelo
