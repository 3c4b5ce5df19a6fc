// The search window's answer time: for each query, every prefix of it as the user types it
// (one search per keystroke) over the whole catalogue, repeated; prints the median, the 99th
// percentile and the slowest keystroke of each query. Goal: every keystroke answered in under
// 5 ms. On a busy machine the slowest one shows the scheduler more than the search: read the
// percentile.
//
// Usage: kazelo_search_bench [runs]     (default 200 runs of each keystroke)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "texts/search/catalogue.h"
#include "texts/search/fold.h"
#include "texts/search/matcher.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The texts the field holds after each keystroke of `query` (an input method commits whole
// characters, so a prefix ends at a character boundary).
std::vector<std::string> Keystrokes(const std::string& query) {
    std::vector<std::string> typed;
    std::u32string points;
    for (char32_t c : kazelo::DecodeUtf8(query)) {
        points.push_back(c);
        typed.push_back(kazelo::EncodeUtf8(points));
    }
    return typed;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const auto built = Clock::now();
    const auto catalogue = kazelo::SearchCatalogue();
    std::printf("catalogue: %zu entries, made in %.0f us\n", catalogue.size(),
                Micros(Clock::now() - built));
    std::printf("%5s %12s %12s %12s %8s  %s\n", "keys", "median (us)", "p99 (us)", "slowest (us)",
                "results", "query");

    const char* queries[] = {"晴れ",    "はれ",       "hare",      "taifuu",   "CYCLONE",
                             "☀️",  "BLACK STAR", "ほし",      "やじるし", "yajirushi",
                             "BR",      "<A",         "ACCESSKEY", "改行",     "新規ページ",
                             "kaigyou", "ｽﾎﾟｰﾂ",      "a",         "xyzzy",    "supo-tsu"};
    double worst = 0, worstP99 = 0;
    for (const char* query : queries) {
        std::vector<double> times;
        std::size_t results = 0;
        const std::vector<std::string> keys = Keystrokes(query);
        for (int run = 0; run < runs; ++run) {
            for (const std::string& typed : keys) {
                const auto start = Clock::now();
                const auto hits = kazelo::Search(catalogue, typed);
                times.push_back(Micros(Clock::now() - start));
                results = hits.size();
            }
        }
        std::sort(times.begin(), times.end());
        worst = std::max(worst, times.back());
        worstP99 = std::max(worstP99, times[times.size() * 99 / 100]);
        std::printf("%5zu %12.1f %12.1f %12.1f %8zu  %s\n", keys.size(), times[times.size() / 2],
                    times[times.size() * 99 / 100], times.back(), results, query);
    }
    std::printf(
        "worst 99th percentile: %.1f us, slowest keystroke of all: %.1f us (goal: under "
        "5000 us)\n",
        worstP99, worst);
    return 0;
}
