// The yardstick for bench/app.sh: a bare Qt palette of 700 buttons on four tab pages, all built
// at start, with nothing behind them. With --poll it also runs the plainest polling watcher: a
// thread that asks the X server for the input focus every 150 ms, one round trip a cycle, to set
// beside Kazelo's Watcher where no window manager reports the foreground window.
#include <pthread.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kPages = 4, kColumns = 10, kRows = 18;  // 720 buttons, about Kazelo's number

std::atomic<bool> stopping{false};

void Poll() {
    pthread_setname_np(pthread_self(), "Poller");  // told apart in the bench's thread list
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    while (!stopping.load() && !xcb_connection_has_error(c)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
}

}  // namespace

int main(int argc, char** argv) {
    const bool poll = argc > 1 && std::strcmp(argv[1], "--poll") == 0;
    QApplication app(argc, argv);
    QTabWidget tabs;
    tabs.setWindowTitle(QStringLiteral("Baseline"));
    for (int page = 0; page < kPages; ++page) {
        auto* grid = new QWidget;
        auto* layout = new QGridLayout(grid);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* button = new QPushButton(QString(QChar(0x2460 + (i % 20))));
            button->setFixedSize(24, 24);
            layout->addWidget(button, i / kColumns, i % kColumns);
        }
        tabs.addTab(grid, QString::number(page + 1));
    }
    tabs.show();
    std::thread poller;
    if (poll) poller = std::thread(Poll);
    const int status = app.exec();
    stopping.store(true);
    if (poller.joinable()) poller.join();
    return status;
}
