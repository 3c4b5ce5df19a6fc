/*
 * Sends a message to the hook of the parent's top-level window when that window has one set;
 * otherwise, or with a null parent, shows a modal critical box.
 */
#include "app/error_box.h"

#include <QMessageBox>
#include <QWidget>

namespace kazelo {

void ShowErrorBox(QWidget* parent, const QString& message) {
    const auto* owner = parent ? dynamic_cast<const ErrorBoxOwner*>(parent->window()) : nullptr;
    if (owner && owner->CurrentErrorBoxHook()) {
        owner->CurrentErrorBoxHook()(parent, message);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Kazelo"), message, QMessageBox::Ok);
}

}  // namespace kazelo
