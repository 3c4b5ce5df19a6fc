/*
 * Finds a text's reading by binary search, which needs the table sorted by the bytes of its texts;
 * a text not in it gives nullopt.
 */
#include <algorithm>

#include "texts/search/readings_table.h"

namespace kazelo {

std::optional<std::string_view> FindReading(std::string_view text) {
    const std::span<const Reading> table = ReadingTable();
    const auto at =
        std::lower_bound(table.begin(), table.end(), text,
                         [](const Reading& row, std::string_view t) { return row.text < t; });
    if (at == table.end() || at->text != text) return std::nullopt;
    return at->reading;
}

}  // namespace kazelo
