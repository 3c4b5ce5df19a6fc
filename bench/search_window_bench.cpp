// The search window's own times, on Qt's offscreen platform with the recording fake desktop
// behind the palette: from the call that opens it to its list drawn (the first time, when the
// window is made, and again), and from each keystroke to the list drawn anew (the matcher, the
// rows with their pictures, the painting). Goals: open in under 100 ms, each keystroke in
// under 5 ms of the search itself (kazelo_search_bench) and well under a frame here.
//
// Usage: kazelo_search_window_bench [runs]     (default 30)
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/KazeloUnit1.h"
#include "app/search_window.h"
#include "delivery/fake/fake_desktop.h"
#include "texts/search/catalogue.h"
#include "texts/search/fold.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Everything the window would put on screen, drawn now.
void Drawn(kazelo::SearchWindow* window) {
    QCoreApplication::processEvents();
    (void)window->grab();
}

void Print(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("median %7.2f ms   slowest %7.2f ms   %4zu runs   %s\n", times[times.size() / 2],
                times.back(), times.size(), what);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir folder;
    kazelo::FakeDesktop desktop;
    kazelo::TForm1 form(desktop, folder.filePath(QStringLiteral("kazelo.ini")).toStdString());
    form.Create();
    form.show();
    QCoreApplication::processEvents();
    // Twenty recent entries, as an empty field lists them.
    const auto catalogue = kazelo::SearchCatalogue();
    for (std::size_t i = 0; i < 20; ++i) form.History().Used(catalogue[i * 25].key);

    auto start = Clock::now();
    form.OpenSearch();
    Drawn(form.Search());
    std::printf("once   %7.2f ms                                first open (the window made)\n",
                Millis(Clock::now() - start));

    std::vector<double> opens;
    for (int i = 0; i < runs; ++i) {
        form.Search()->hide();
        QCoreApplication::processEvents();
        start = Clock::now();
        form.OpenSearch();
        Drawn(form.Search());
        opens.push_back(Millis(Clock::now() - start));
    }
    Print("open again (20 recent entries)", opens);

    for (const char* query : {"hare", "やじるし", "ACCESSKEY", "a", "ｽﾎﾟｰﾂ"}) {
        std::vector<double> keys;
        for (int i = 0; i < runs; ++i) {
            std::u32string typed;
            for (char32_t c : kazelo::DecodeUtf8(query)) {
                typed.push_back(c);
                const QString text = QString::fromStdString(kazelo::EncodeUtf8(typed));
                start = Clock::now();
                form.Search()->Field()->setText(text);
                Drawn(form.Search());
                keys.push_back(Millis(Clock::now() - start));
            }
            form.Search()->Field()->clear();
        }
        Print((std::string("keystroke to list drawn: ") + query).c_str(), keys);
    }
    form.Search()->hide();
    form.Destroy();
    return 0;
}
