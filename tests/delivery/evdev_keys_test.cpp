// The paste chords' keys as Kazelo sends them by evdev code (delivery/evdev_keys.h) and as
// its GNOME Shell extension lets them through (KAZELO_PASTE_KEYS in bridge.js, in both
// formats): a key missing from the extension's list is silently not typed on GNOME, so the
// chord pastes nothing.
#include "delivery/evdev_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kazelo {
namespace {

// The numbers of `const KAZELO_PASTE_KEYS = [...]` in the file; empty when it has no such list.
std::vector<std::uint32_t> ExtensionKeys(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string js = text.str();
    std::smatch list;
    if (!std::regex_search(js, list, std::regex(R"(const KAZELO_PASTE_KEYS = \[([^\]]*)\];)"))) {
        return {};
    }
    std::vector<std::uint32_t> codes;
    const std::string items = list[1].str();
    const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(items.begin(), items.end(), number);
         it != std::sregex_iterator(); ++it) {
        codes.push_back(static_cast<std::uint32_t>(std::stoul(it->str())));
    }
    return codes;
}

TEST(EvdevKeys, TheExtensionPressesExactlyTheKeysKazeloSendsInTheOrderOfKey) {
    const std::vector<std::uint32_t> sent(kEvdevKeyCodes.values.begin(),
                                          kEvdevKeyCodes.values.end());
    for (const char* extension : {"kazelo-bridge@kazelo", "kazelo-bridge-legacy@kazelo"}) {
        SCOPED_TRACE(extension);
        const std::string path =
            std::string(KAZELO_GNOME_SHELL_DATA) + "/" + extension + "/bridge.js";
        EXPECT_EQ(ExtensionKeys(path), sent) << path;
    }
}

}  // namespace
}  // namespace kazelo
