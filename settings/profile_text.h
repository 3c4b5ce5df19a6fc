#pragma once
// The text of a Windows-style profile (INI) file, read and edited by Kazelo itself.
//
// The text is kept as lines, each byte for byte with its own line end, so that an edit rewrites
// only the line it changes: every other section, key, comment and blank line stays as it was.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kazelo {

// The longest value that a read returns, in bytes; a longer value is cut to this length.
inline constexpr std::size_t kProfileValueMax = 2047;

class ProfileText {
  public:
    // Lines end with LF or CR LF; the last line may lack an end.
    explicit ProfileText(std::string_view bytes = {});

    // The value of key in section, with the blanks around it dropped and cut to kProfileValueMax
    // bytes; nullopt when the section or the key is absent. Section and key names match without
    // regard to ASCII case and to blanks around them; the first matching section and, in it, the
    // first matching key line count.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // One line of a section: its number in the file (from 1) and its text without the end.
    struct SectionLine {
        int number = 0;
        std::string text;
    };
    // The lines of the first section named `section`, after its header and before the next
    // one, blank lines and comments included; empty when there is no such section.
    std::vector<SectionLine> SectionLines(std::string_view section) const;

    // Sets key in section to value. The first matching key line is rewritten (its key keeps its
    // spelling); otherwise a key line is added after the last non-blank line of the section;
    // otherwise the section is added at the end of the text. New lines end with CR LF.
    // Throws std::invalid_argument for names or values that would not read back as written:
    // line breaks anywhere, "]" in the section, "=" in the key, blanks around any of them.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Makes `lines` the whole content of the first section named `section` (its header kept,
    // the new lines after it, each ending with CR LF; blank lines that stood before the next
    // section stay there); a missing section is added at the end, unless `lines` is empty, when
    // the text is left as it is. Throws std::invalid_argument for an unusable section name or
    // a line with a line break or one that would read as a section header.
    void ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

    // The whole text as bytes.
    std::string Bytes() const;

  private:
    struct Line {
        std::string text;  // without its end
        std::string end;   // "\r\n", "\n" or "" (last line only)
    };

    // The section a line names, or nullopt when it is no section line.
    std::optional<std::string_view> SectionOf(std::size_t line) const;
    // The index of the first line of the first section named section, or nullopt.
    std::optional<std::size_t> FindSection(std::string_view section) const;
    // The line after the last line that belongs to the section whose header is at header.
    std::size_t SectionEnd(std::size_t header) const;
    // The first key line named key between first and last, or nullopt.
    std::optional<std::size_t> FindKey(std::size_t first, std::size_t last,
                                       std::string_view key) const;
    std::string_view Content(std::size_t line) const;
    void InsertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
};

}  // namespace kazelo
