/*
 * Watches the application's mouse events and clicks a button itself when its release arrives
 * outside it without earlier motion. A left press is remembered, the first move away from it is
 * timed, and the release compares that time with its own. The filter returns false throughout, so
 * the events still reach their receivers.
 */
#include "held_click.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <utility>

namespace kazelo {

HeldClickKeeper::HeldClickKeeper(QObject* parent, std::function<void(const std::string&)> trace)
    : QObject(parent), trace_(std::move(trace)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool HeldClickKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The second press of a double click comes as MouseButtonDblClick alone (no press of its
    // own): it starts a click as a press does.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (press) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button != nullptr && mouse->button() == Qt::LeftButton) {
            pressed_ = button;
            at_ = mouse->position();
            firstMove_.reset();
        }
        return false;
    }
    if (pressed_ == nullptr || watched != pressed_) return false;
    if (type == QEvent::MouseMove) {
        // Only the first move counts, and one reported at the press's own point is no motion.
        if (!firstMove_ && mouse->position() != at_) firstMove_ = mouse->timestamp();
        return false;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    // Cleared before click() runs, so handlers started by the click find no press pending.
    QAbstractButton* button = std::exchange(pressed_, nullptr);
    // A first move at 1020 and a release at 1040 is a real drag; both at 1040 means the move only
    // accompanied the release.
    const bool moved = firstMove_ && *firstMove_ != mouse->timestamp();
    // A release inside the button is left to the button's own handling, which would otherwise
    // click a second time.
    if (!moved && !button->rect().contains(mouse->position().toPoint()) && button->isEnabled()) {
        if (trace_) {
            trace_("release of a click on " + button->objectName().toStdString() +
                   " reported elsewhere, with no motion since the press: the click is kept");
        }
        // The button then ignores the release itself.
        button->click();
        button->update();
    }
    return false;
}

}  // namespace kazelo
