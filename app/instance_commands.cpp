/*
 * Turns a request into calls on the form. CarryOut acts at once and returns the outcome as an
 * answer; CarryOutAtStart holds an insertion back with a polling timer, then passes it to
 * CarryOut.
 */
#include "app/instance_commands.h"

#include <QDeadlineTimer>
#include <QTimer>

#include "app/KazeloUnit1.h"

namespace kazelo {

std::string NothingNamed(const std::string& name) {
    std::string text = "nothing is named \"";
    text += name;
    text += "\" (an exact name, reading or Unicode name: 晴れ, CYCLONE, 改行, BLACK STAR)";
    return text;
}

InstanceAnswer CarryOut(TForm1& form, const InstanceRequest& request) {
    // Tested before the kind, so a form on its way out is neither raised nor given an insertion.
    if (form.Ending()) return {false, "Kazelo is closing", true};
    switch (request.kind) {
        case InstanceRequest::Kind::Show:
            form.showNormal();
            form.raise();
            form.activateWindow();
            return {};
        case InstanceRequest::Kind::Search:
            form.OpenSearch();
            return {};
        case InstanceRequest::Kind::Insert:
            if (!form.InsertByName(request.name)) return {false, NothingNamed(request.name)};
            return {};
    }
    return {};
}

void CarryOutAtStart(TForm1& form, const InstanceRequest& request) {
    if (request.kind == InstanceRequest::Kind::Show) return;
    if (request.kind == InstanceRequest::Kind::Search) {
        form.OpenSearch();
        return;
    }
    auto* wait = new QTimer(&form);
    const QDeadlineTimer deadline(2000);
    QObject::connect(wait, &QTimer::timeout, &form, [&form, wait, deadline, request] {
        // Polled every 20 ms. When the 2000 ms run out the insertion is tried all the same, even
        // with no other window found.
        const bool found = form.Watcher() && form.Watcher()->Target().window != form.OwnWindow();
        if (!found && !deadline.hasExpired()) return;
        // Stopped before the insertion, so that no later tick repeats it.
        wait->stop();
        wait->deleteLater();
        CarryOut(form, request);
    });
    wait->start(20);
}

}  // namespace kazelo
