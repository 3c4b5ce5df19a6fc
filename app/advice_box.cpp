/*
 * Puts one advice text on stderr first, then in a box, and hands control back without waiting for
 * an answer.
 */
#include "app/advice_box.h"

#include <QMessageBox>
#include <QString>
#include <cstdio>

namespace kazelo {

void ShowAdvice(QWidget* parent, const std::string& utf8) {
    std::fprintf(stderr, "kazelo: %s\n", utf8.c_str());
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Kazelo"),
                                QString::fromStdString(utf8), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("AdviceBox"));
    // No pointer is kept after this function, so closing must free the box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace kazelo
