// What the help page says about pictograms agrees with the catalogue: wherever it names a
// pictogram with its code, 「name」（code）, that code is in the catalogue under that name.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/buttons/pictogram_catalogue.h"

namespace kazelo {
namespace {

TEST(HelpPage, NamesPictogramsAsTheCatalogueDoes) {
    std::ifstream in(KAZELO_HELP_PAGE, std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    ASSERT_FALSE(page.str().empty()) << "cannot read " << KAZELO_HELP_PAGE;
    const std::string text = page.str();
    // 「シャープ」（F985）: the name runs back from "」（F" to the nearest "「".
    const std::string close = "」（", open = "「", after = "）";
    int checked = 0;
    for (std::size_t at = text.find(close); at != std::string::npos;
         at = text.find(close, at + 1)) {
        const std::size_t codeAt = at + close.size();
        const std::string code = text.substr(codeAt, 4);
        if (!std::regex_match(code, std::regex("F[89][0-9A-F]{2}")) ||
            text.compare(codeAt + 4, after.size(), after) != 0)
            continue;
        const std::size_t nameAt = text.rfind(open, at) + open.size();
        const std::string name = text.substr(nameAt, at - nameAt);
        const int value = std::stoi(code, nullptr, 16);
        const PictogramEntry* found = nullptr;
        for (const PictogramEntry& e : PictogramCatalogue())
            if (e.code() == value) found = &e;
        ASSERT_NE(found, nullptr) << code << " is no pictogram of the catalogue";
        EXPECT_EQ(std::string(found->hint), name) << code;
        ++checked;
    }
    EXPECT_GE(checked, 2);  // the digit "０" and "シャープ" at least
}

}  // namespace
}  // namespace kazelo
