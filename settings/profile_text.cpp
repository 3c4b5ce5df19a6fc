/*
 * Holds a profile file as lines, each with its text and its own line end, so that lines nobody
 * edits come back from Bytes byte for byte. Lookups see a line through Content, which trims a view
 * and leaves the stored text alone; they find the first header of a section, then search up to the
 * next header. Set and ReplaceSection check their arguments before they change a line, and add
 * lines through InsertLine. Line indexes hold only until the next insertion or erasure.
 */
#include "settings/profile_text.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace kazelo {
namespace {

// A "\r" that is not part of a "\r\n" end stays in the line's text and counts as a blank at its
// edges.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters only, whatever the locale; the bytes of other characters must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// A key line: the trimmed text before the first "=" and the trimmed text after it.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> KeyOf(std::string_view content) {
    // Only the first "=" divides: "a = b=c" has the key "a" and the value "b=c".
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(content.substr(0, eq)), Trim(content.substr(eq + 1))};
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(what);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The parts joined into one new string. Appending to a reserved string, rather than chaining
// operator+ on temporaries, also keeps GCC 12's -Wrestrict quiet at -O3 (a false alarm there).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) text.append(part);
    return text;
}

}  // namespace

ProfileText::ProfileText(std::string_view bytes) {
    lines_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            // A last line without "\n" keeps an empty end, so Bytes does not add one.
            lines_.push_back({std::string(bytes), ""});
            break;
        }
        // For "A\r\nB" lf is 2 and the byte before it is "\r": the text is one byte long, the end
        // is "\r\n", and three bytes are consumed.
        const bool crlf = lf > 0 && bytes[lf - 1] == '\r';
        const std::size_t textLength = crlf ? lf - 1 : lf;
        lines_.push_back({std::string(bytes.substr(0, textLength)), crlf ? "\r\n" : "\n"});
        bytes.remove_prefix(lf + 1);
    }
}

std::string_view ProfileText::Content(std::size_t line) const {
    std::string_view text = lines_[line].text;
    // A byte-order mark written by some editors must not hide the first section.
    if (line == 0 && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    return Trim(text);
}

std::optional<std::string_view> ProfileText::SectionOf(std::size_t line) const {
    const std::string_view content = Content(line);
    if (!content.starts_with('[')) return std::nullopt;
    // Text after the "]" is ignored, so "[TAB] x" names TAB. A line with "[" but no "]" is no
    // header and does not end a section.
    const std::size_t close = content.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(content.substr(1, close - 1));
}

// The first matching header wins; a later section of the same name is not searched.
std::optional<std::size_t> ProfileText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionOf(i);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

// One past the section's last line: the index of the next header, or the number of lines.
std::size_t ProfileText::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionOf(i)) ++i;
    return i;
}

// Searches first up to but not including last; of duplicate keys the first counts.
std::optional<std::size_t> ProfileText::FindKey(std::size_t first, std::size_t last,
                                                std::string_view key) const {
    for (std::size_t i = first; i < last; ++i) {
        const auto keyLine = KeyOf(Content(i));
        if (keyLine && SameName(keyLine->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    const auto line = FindKey(*header + 1, SectionEnd(*header), key);
    if (!line) return std::nullopt;
    // KeyOf has a result here, since FindKey matched this same line.
    const std::string_view value = KeyOf(Content(*line))->value;
    return std::string(value.substr(0, std::min(value.size(), kProfileValueMax)));
}

std::vector<ProfileText::SectionLine> ProfileText::SectionLines(std::string_view section) const {
    std::vector<SectionLine> lines;
    const auto header = FindSection(section);
    if (!header) return lines;
    for (std::size_t i = *header + 1; i < SectionEnd(*header); ++i) {
        // Line numbers count from 1, so the line below a header at index 0 is number 2. The text
        // is the stored one, untrimmed.
        lines.push_back({static_cast<int>(i + 1), lines_[i].text});
    }
    return lines;
}

void ProfileText::InsertLine(std::size_t at, std::string text) {
    // The line before a new one may be the file's last line without an end.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
    // New lines end in "\r\n" even among lines that end in "\n"; those keep their own end.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), "\r\n"});
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
    // These checks ensure that what is written reads back the same: a "]" or "=" would cut the
    // name short, outer blanks would be trimmed, a line break would start another line, and a key
    // beginning with "[" could read as a header.
    Require(!section.empty() && Trim(section) == section && !HasLineBreak(section) &&
                section.find(']') == std::string_view::npos,
            "ProfileText::Set: unusable section name");
    Require(!key.empty() && Trim(key) == key && !HasLineBreak(key) &&
                key.find('=') == std::string_view::npos && !key.starts_with('['),
            "ProfileText::Set: unusable key name");
    Require(Trim(value) == value && !HasLineBreak(value) && value.size() <= kProfileValueMax,
            "ProfileText::Set: unusable value");

    const auto header = FindSection(section);
    if (!header) {
        InsertLine(lines_.size(), Joined({"[", section, "]"}));
        InsertLine(lines_.size(), Joined({key, "=", value}));
        return;
    }
    const std::size_t end = SectionEnd(*header);
    if (const auto line = FindKey(*header + 1, end, key)) {
        // The key keeps the file's spelling but loses the blanks around "=": "Top = 5" set to 7
        // becomes "Top=7". The view points into the text being replaced, so Joined must finish its
        // new string before the assignment.
        const std::string_view spelling = KeyOf(Content(*line))->key;
        lines_[*line].text = Joined({spelling, "=", value});
        return;
    }
    // Blank lines that close the section stay below the new key. With the header at 0, a key at 1,
    // a blank at 2 and the next header at 3, at moves from 3 to 2.
    std::size_t at = end;
    while (at > *header + 1 && Content(at - 1).empty()) --at;
    InsertLine(at, Joined({key, "=", value}));
}

void ProfileText::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
    Require(!section.empty() && Trim(section) == section && !HasLineBreak(section) &&
                section.find(']') == std::string_view::npos,
            "ProfileText::ReplaceSection: unusable section name");
    // Every line is checked before the first change, so a throw here leaves the text as it was. A
    // line beginning with "[" could open another section.
    for (const std::string& line : lines) {
        Require(!HasLineBreak(line) && !Trim(line).starts_with('['),
                "ProfileText::ReplaceSection: unusable line");
    }
    auto header = FindSection(section);
    if (!header) {
        // With no lines a missing section is not created, while an existing one keeps its header
        // and is emptied.
        if (lines.empty()) return;
        InsertLine(lines_.size(), Joined({"[", section, "]"}));
        header = lines_.size() - 1;
    }
    std::size_t end = SectionEnd(*header);
    while (end > *header + 1 && Content(end - 1).empty()) --end;
    // Everything between the header and the closing blank lines goes, including lines that are not
    // keys.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    // Each line goes in one place further down, which keeps their order. If the header was the
    // file's last line without an end, the first insertion gives it one.
    for (std::size_t i = 0; i < lines.size(); ++i) InsertLine(*header + 1 + i, lines[i]);
}

std::string ProfileText::Bytes() const {
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.text.size() + line.end.size();
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

}  // namespace kazelo
