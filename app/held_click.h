#pragma once
// A click whose release the window system reports at another point than its press, with no
// motion of the pointer between them, is a click where it was pressed.
//
// Under a window manager that focuses a window on a click (fluxbox), a press on Kazelo while
// another window has the focus (a delivery gave it to the target) is first held by the
// manager's grab, which freezes the pointer until the manager lets the press through. A pointer
// moved meanwhile (the next click of a burst, 50 ms later) is already at its new point when the
// X server hands Kazelo the release: the release lands outside the pressed button, which takes
// it for a click dragged away and drops it. A pointer that really left the button while held
// reports its motion before the release; one that did not reports none (Qt's own stand-in for
// the release's change of place carries the release's time).
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;

namespace kazelo {

class HeldClickKeeper : public QObject {
  public:
    // Filters the events of the whole application; `trace` (may be empty) is told of each
    // click kept.
    HeldClickKeeper(QObject* parent, std::function<void(const std::string&)> trace);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QAbstractButton> pressed_;  // the button under the left button's press
    QPointF at_;                         // the press's point in it
    std::optional<quint64> firstMove_;   // the time of the first motion away from it since
    std::function<void(const std::string&)> trace_;
};

}  // namespace kazelo
