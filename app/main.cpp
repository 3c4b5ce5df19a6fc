// Kazelo's entry point: the application object, the one window, the message loop.
//
// The platform and its backend are chosen in platform_choice.cpp: X11 on "xcb", the Wayland
// protocols of wlroots and KWin on "wayland", the Win32 backend on "windows". On "offscreen"
// (screenshots, benchmarks) Kazelo runs with a backend that delivers nowhere. Any other platform
// has no backend, and without any desktop Qt cannot start: Kazelo says so on stderr and ends
// with exit code 2.
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/KazeloUnit1.h"
#include "app/advice_box.h"
#include "app/close_requests.h"
#include "app/error_box.h"
#include "app/global_key.h"
#include "app/instance_commands.h"
#include "app/platform_choice.h"
#include "app/single_instance.h"
#include "app/widget_map.h"
#include "settings/kazelo_settings.h"
#include "texts/search/matcher.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write beyond the file-size limit (ulimit -f) is a failed write, not the end of Kazelo
    // with the user's settings unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!kazelo::HasDesktop()) {
        std::fprintf(stderr,
                     "kazelo: no desktop to show the window on: neither DISPLAY (X11) nor "
                     "WAYLAND_DISPLAY (Wayland) is set.\n");
        return 2;
    }
    // kazelo --search, kazelo --insert NAME: handed to the Kazelo running on this desktop, if
    // one is (a plain kazelo brings its palette to the front); else this one starts and does it.
    std::string badArguments;
    const auto request = kazelo::RequestFromArguments(argc - 1, argv + 1, badArguments);
    if (!request) {
        std::fprintf(stderr, "kazelo: %s\nusage: kazelo [--search | --insert NAME]\n",
                     badArguments.c_str());
        return 2;
    }
    const QString instanceSocket = kazelo::InstanceSocketName();
    if (const auto answer = kazelo::AskRunningKazelo(instanceSocket, *request)) {
        if (answer->ok) return 0;
        std::fprintf(stderr, "kazelo: %s\n", answer->message.c_str());
        return 1;
    }
    if (request->kind == kazelo::InstanceRequest::Kind::Insert &&
        !kazelo::FindExact(kazelo::SearchCatalogue(), request->name)) {
        std::fprintf(stderr, "kazelo: %s\n", kazelo::NothingNamed(request->name).c_str());
        return 1;
    }
    kazelo::ChoosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazelo"));

    kazelo::PlatformBackend chosen = kazelo::BackendForPlatform(QGuiApplication::platformName());
    std::unique_ptr<kazelo::DeliveryBackend> backend = std::move(chosen.backend);
    if (!backend) {
        std::fprintf(
            stderr,
            "kazelo: no delivery backend for the Qt platform \"%s\"; run it on X11 (xcb) or "
            "Wayland (wayland).\n",
            qPrintable(QGuiApplication::platformName()));
        return 2;
    }

    // The window's close ends the program, once the settings are written (TForm1::Destroy),
    // not the last window closed: the error box of a failed write is a window too.
    QApplication::setQuitOnLastWindowClosed(false);

    const QByteArray executable = QCoreApplication::applicationFilePath().toUtf8();
    // The exit status tells whether the settings were saved. An error that escapes the
    // window's own handlers is shown in the same box; the program then ends.
    int status = 1;
    kazelo::Guarded(nullptr, [&] {
        kazelo::TForm1 form(*backend, kazelo::SettingsFileFor(executable.toStdString()));
        QObject::connect(&form, &kazelo::TForm1::Ended, &app,
                         [](int code) { QCoreApplication::exit(code); });
        kazelo::CloseRequests closeRequests(form, *backend);
        form.Create();
        // A close during FormCreat's error box has ended Kazelo before its loop could run.
        if (!form.Ending()) {
            form.show();
            kazelo::WriteWidgetMapWhenShown(&form);
            // Later `kazelo` command lines of this user and desktop come to this one.
            kazelo::InstanceServer instance(
                [&form](const kazelo::InstanceRequest& r) { return kazelo::CarryOut(form, r); });
            std::string why;
            if (!instanceSocket.isEmpty() && !instance.Listen(instanceSocket, why))
                std::fprintf(stderr, "kazelo: kazelo --search will start another Kazelo: %s\n",
                             why.c_str());
            // Ctrl+Alt+K from any window opens the search for that window.
            kazelo::GlobalSearchKey searchKey([&form] { form.OpenSearch(); });
            const auto key = searchKey.Start(QGuiApplication::platformName());
            if (!key.problem.empty()) std::fprintf(stderr, "kazelo: %s\n", key.problem.c_str());
            if (!key.note.empty()) {
                // After the Watcher's first report, which would cover it at once.
                QTimer::singleShot(1000, &form, [&form, note = key.note] { form.ShowNote(note); });
            }
            kazelo::CarryOutAtStart(form, *request);
            if (!chosen.advice.empty()) kazelo::ShowAdvice(&form, chosen.advice);
            app.exec();
        }
        form.Destroy();
        status = form.ExitStatus();
    });
    return status;
}
