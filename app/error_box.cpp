#include "app/error_box.h"

#include <QMessageBox>

namespace kazelo {
namespace {
ErrorBoxHook& Hook() {
    static ErrorBoxHook hook;
    return hook;
}
}  // namespace

ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook) {
    ErrorBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    if (Hook()) {
        Hook()(parent, message);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Kazelo"), message, QMessageBox::Ok);
}

}  // namespace kazelo
