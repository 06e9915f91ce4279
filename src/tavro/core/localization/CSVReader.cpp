/*
 * Turns CSV text into maps keyed by the header's column names. Read cuts the text with SplitLines
 * and each line with SplitCells, then cleans the cells while copying them. Both splitters return
 * views into the caller's text, which must outlive them; the maps own their strings.
 */
#include "tavro/core/localization/CSVReader.h"

#include <algorithm>

namespace Tavro::Localization {

std::vector<std::string_view> CSVReader::SplitLines(std::string_view data) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < data.size();) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // Two different break characters in a row are one break: a\r\nb gives a and b, while
        // a\n\nb gives a, an empty line and b.
        const bool pair = i + 1 < data.size() && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != c;
        lines.push_back(data.substr(start, i - start));
        i += pair ? 2 : 1;
        start = i;
    }
    // Text that ends in a break yields a last empty line here, which Read skips.
    lines.push_back(data.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    // Counts the quotes still ahead; a comma splits only where that number is even. In a,"b,c" the
    // first comma has two ahead and splits, the second has one and does not.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::vector<std::map<std::string, std::string>> CSVReader::Read(std::string_view data) {
    std::vector<std::map<std::string, std::string>> rows;
    const auto lines = SplitLines(data);
    if (lines.size() <= 1) return rows;
    const auto header = SplitCells(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto cells = SplitCells(lines[i]);
        // Tested before quotes are stripped, so a line whose first cell is "" keeps its row.
        if (cells[0].empty()) continue;
        std::map<std::string, std::string> row;
        // Stops at the shorter of the two: a missing cell leaves its column out of the map, and
        // surplus cells are dropped.
        for (size_t j = 0; j < header.size() && j < cells.size(); ++j) {
            std::string_view cell = cells[j];
            while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
            while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
            std::string value;
            value.reserve(cell.size());
            for (char c : cell)
                if (c != '\\') value += c;
            // When a column name repeats, the later column's cell wins.
            row.insert_or_assign(std::string(header[j]), std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Tavro::Localization
