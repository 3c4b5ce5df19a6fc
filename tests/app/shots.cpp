// Renders Kazelo's window offscreen, once per page, into PNG files: a look at every palette
// without an X server. Usage: kazelo_shots <folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/KazeloUnit1.h"
#include "app/page_control.h"
#include "delivery/fake/fake_desktop.h"

int main(int argc, char** argv) {
    // The platform plugin is loaded while QApplication is constructed, so the variable has to be
    // set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    kazelo::FakeDesktop desktop;
    kazelo::TForm1 form(desktop, (folder + QStringLiteral("/shots.ini")).toStdString());
    form.Create();
    form.show();
    app.processEvents();
    struct Shot {
        int main, sub;
        const char* name;
    };
    // The first number is the tab of the outer control, the second the tab within that page.
    const Shot shots[] = {{0, 0, "emoji1"}, {0, 1, "emoji2"}, {1, 0, "kigou1"}, {1, 1, "kigou2"},
                          {1, 2, "kigou3"}, {2, 0, "tag1"},   {2, 1, "tag2"},   {2, 2, "tag3"}};
    // PageControl1 is the outer control and the inner ones follow it, hence pages(shot.main + 1)
    // below: {2, 1} selects tab 1 of PageControl4.
    const auto pages = [&form](int index) {
        return form.findChild<kazelo::PageControl*>(QStringLiteral("PageControl%1").arg(index + 1));
    };
    for (const Shot& shot : shots) {
        pages(0)->setCurrentIndex(shot.main);
        pages(shot.main + 1)->setCurrentIndex(shot.sub);
        // Lets events queued by the page change run before the window is grabbed.
        app.processEvents();
        form.grab().save(folder + QLatin1Char('/') + QLatin1String(shot.name) +
                         QStringLiteral(".png"));
    }
    // Runs while the loop's last page, tag3, is still current, so this picture shows that page.
    form.OnClickEfocus(nullptr);
    app.processEvents();
    form.grab().save(folder + QStringLiteral("/tag3-easyfocus.png"));
    return 0;
}
