// Kazelo's entry point: the application object, the one window, the message loop.
//
// The platform and its backend are chosen in platform_choice.cpp: X11 on "xcb", the Wayland
// protocols of wlroots and KWin on "wayland". On "offscreen" (screenshots, benchmarks) Kazelo
// runs with a backend that delivers nowhere. Any other platform has no backend: Kazelo says so
// on stderr and ends with exit code 2.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "app/KazeloUnit1.h"
#include "app/error_box.h"
#include "app/platform_choice.h"
#include "app/widget_map.h"
#include "settings/kazelo_settings.h"

int main(int argc, char** argv) {
    kazelo::ChoosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazelo"));

    std::unique_ptr<kazelo::DeliveryBackend> backend =
        kazelo::BackendForPlatform(QGuiApplication::platformName());
    if (!backend) {
        std::fprintf(
            stderr,
            "kazelo: no delivery backend for the Qt platform \"%s\"; run it on X11 (xcb).\n",
            qPrintable(QGuiApplication::platformName()));
        return 2;
    }

    const QByteArray executable = QCoreApplication::applicationFilePath().toUtf8();
    // An error that escapes the window's own handlers is shown in the same box; the program
    // then ends normally.
    kazelo::Guarded(nullptr, [&] {
        kazelo::TForm1 form(*backend, kazelo::SettingsPathFor(executable.toStdString()));
        form.Create();
        form.show();
        kazelo::WriteWidgetMapWhenShown(&form);
        app.exec();
        form.Destroy();
    });
    return 0;
}
