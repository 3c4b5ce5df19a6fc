// A click whose release the window system reports away from its press with no motion between
// them (a window manager held the press while the pointer moved on) still clicks the button
// pressed; a click really dragged away does not.
#include "app/held_click.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <optional>
#include <string>
#include <vector>

namespace kazelo {
namespace {

void Send(QWidget& to, QEvent::Type type, QPointF at, quint64 time) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, to.mapToGlobal(at), button, held, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(&to, &event);
}

TEST(HeldClick, AReleaseReportedElsewhereWithoutMotionIsAClickWhereItWasPressed) {
    struct Move {
        QPointF at;
        quint64 time;
    };
    struct Case {
        const char* what;
        std::vector<Move> moves;  // between the press (time 100) and the release (time 112)
        QPointF release;
        int clicks;
        // The press is the second of a double click: Qt sends it as MouseButtonDblClick alone,
        // after a first click in place (press at 80, release at 90, counted in `clicks`).
        bool second = false;
    };
    const QPointF inside(10, 10), outside(30, 10);
    const std::vector<Case> cases = {
        {"released where pressed", {}, inside, 1},
        {"release reported outside, no motion", {}, outside, 1},
        {"only Qt's stand-in motion, at the release's time", {{outside, 112}}, outside, 1},
        {"dragged away before the release", {{outside, 106}, {outside, 112}}, outside, 0},
        {"dragged away and back", {{outside, 104}, {inside, 108}}, inside, 1},
        {"double click in place", {}, inside, 2, true},
        {"double click, second release reported outside, no motion", {}, outside, 2, true},
        {"double click, only Qt's stand-in motion", {{outside, 112}}, outside, 2, true},
        {"double click, second press dragged away", {{outside, 106}}, outside, 1, true},
    };
    QWidget window;
    QToolButton button(&window);
    button.setGeometry(0, 0, 20, 20);
    QToolButton next(&window);
    next.setGeometry(20, 0, 20, 20);
    std::vector<std::string> lines;
    HeldClickKeeper keeper(&window, [&lines](const std::string& line) { lines.push_back(line); });
    window.show();
    int clicks = 0;
    QObject::connect(&button, &QToolButton::clicked, [&clicks] { ++clicks; });
    int nextClicks = 0;
    QObject::connect(&next, &QToolButton::clicked, [&nextClicks] { ++nextClicks; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        lines.clear();
        if (c.second) {
            Send(button, QEvent::MouseButtonPress, inside, 80);
            Send(button, QEvent::MouseButtonRelease, inside, 90);
        }
        Send(button, c.second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, inside,
             100);
        for (const Move& move : c.moves) Send(button, QEvent::MouseMove, move.at, move.time);
        Send(button, QEvent::MouseButtonRelease, c.release, 112);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button.isDown());
        const bool kept = c.clicks == (c.second ? 2 : 1) && c.release == outside;
        EXPECT_EQ(lines.size(), kept ? 1u : 0u);
    }
    EXPECT_EQ(nextClicks, 0) << "the button the release was reported over is not clicked";
}

}  // namespace
}  // namespace kazelo
