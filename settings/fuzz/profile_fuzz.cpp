// Fuzzes the profile text and the integer conversion with properties that must hold for any
// input: the text comes back byte for byte, an edit changes only its own key, and the
// conversion agrees with a plain reference built on std::from_chars.
#include <strings.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "settings/profile_integer.h"
#include "settings/profile_text.h"

namespace {

using kazelo::ProfileInteger;
using kazelo::ProfileText;

void Check(bool ok) {
    // abort() ends the run as a crash that the fuzzer records, and unlike assert it also works
    // with NDEBUG.
    if (!ok) std::abort();
}

// The conversion of a value written as plainly as possible, or nullopt for "no number".
std::optional<int> Reference(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        prefix = 2;
    } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        prefix = 1;
    }
    if (prefix) {
        const std::string_view digits = text.substr(prefix);
        // Leading zeros count towards the eight digits, so "$000000001" is no number.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        if (digits.front() == '+' || digits.front() == '-') return std::nullopt;
        std::uint32_t pattern = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
        // Success alone is not enough: for "$1G" from_chars stops after the 1, and only the end
        // position shows the text left over.
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return static_cast<std::int32_t>(pattern);
    }
    // from_chars takes a "-" but no "+", so one "+" is removed by hand. What remains of "+-5"
    // would then parse as -5, hence the check after it.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Two different fallbacks tell a number from a failure: the text "0" gives 0 both times, while
// text that is no number gives 0 and then 1.
void CheckInteger(std::string_view text) {
    const int a = ProfileInteger(text, 0);
    const int b = ProfileInteger(text, 1);
    const std::optional<int> expected = Reference(text);
    if (expected) {
        Check(a == *expected && b == *expected);
    } else {
        Check(a == 0 && b == 1);
    }
}

struct Name {
    const char* section;
    const char* key;
};

// The spellings exercise lookup without regard to case: the first two entries name one section in
// different case. Two sections share the key "set", so an edit in one must leave the other alone.
constexpr Name kNames[] = {{"POSITION", "left"}, {"position", "TOP"}, {"TAB", "t2"},
                           {"EMOJI", "s-jis"},   {"TAGDOC", "set"},   {"EFOCUS", "set"},
                           {"HTML", "bgcolor"},  {"A", "k"},          {"B", "x"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckInteger(input);

    ProfileText text(input);
    Check(text.Bytes() == input);

    std::optional<std::string> before[std::size(kNames)];
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        before[i] = text.Get(kNames[i].section, kNames[i].key);
        if (before[i]) {
            Check(before[i]->size() <= kazelo::kProfileValueMax);
            CheckInteger(*before[i]);
        }
    }

    // One edit, chosen by the input; every other key keeps its value, also after a re-parse.
    const std::size_t chosen = size % std::size(kNames);
    // A 10-byte input picks entry 10 % 9 = 1 and writes 10 - 1000 = -990, so short inputs cover
    // negative values.
    const std::string value = std::to_string(static_cast<int>(size) - 1000);
    text.Set(kNames[chosen].section, kNames[chosen].key, value);
    const ProfileText reparsed(text.Bytes());
    Check(reparsed.Bytes() == text.Bytes());
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        const bool same = strcasecmp(kNames[i].section, kNames[chosen].section) == 0 &&
                          strcasecmp(kNames[i].key, kNames[chosen].key) == 0;
        const auto after = reparsed.Get(kNames[i].section, kNames[i].key);
        // Comparing the optionals also catches a key that was absent before and appears after the
        // edit, or the reverse.
        Check(same ? after == value : after == before[i]);
        Check(text.Get(kNames[i].section, kNames[i].key) == after);
    }
    // The dereference relies on the loop above, which has checked that the edited key holds the
    // value.
    Check(ProfileInteger(*reparsed.Get(kNames[chosen].section, kNames[chosen].key), 7) ==
          static_cast<int>(size) - 1000);
    return 0;
}
