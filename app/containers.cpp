/*
 * Builds two kinds of plain container, a scroll box that moves vertically and a label serving as a
 * panel, both owned by the parent passed in.
 */
#include "app/containers.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace kazelo {

QScrollArea* MakeScrollBox(const QString& name, QWidget* content, int singleStep, QWidget* parent,
                           bool alignBottom) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setWidgetResizable(false);
    // Matters while the content is smaller than the viewport.
    box->setAlignment(Qt::AlignLeft | (alignBottom ? Qt::AlignBottom : Qt::AlignTop));
    // The scroll area takes ownership of the content here and deletes it with itself.
    if (content) box->setWidget(content);
    box->verticalScrollBar()->setSingleStep(singleStep);
    return box;
}

QLabel* MakePanel(const QString& name, QWidget* parent, const QString& caption) {
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

}  // namespace kazelo
