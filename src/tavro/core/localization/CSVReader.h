#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tavro::Localization {

// Reads a CSV text whose first line names the columns.
class CSVReader {
public:
    // Any of the four line-break sequences; the patterns are kept for reference, the splits are hand-written.
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    // A comma followed by an even number of double quotes up to the end of the line: a comma outside quotes.
    static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";

    // One map per further line, from column name (as written in the first line) to the line's cell, with
    // leading and trailing double quotes and every backslash removed. Cells keep their text. A line whose
    // first cell is empty is skipped; with at most one line the answer is empty.
    static std::vector<std::map<std::string, std::string>> Read(std::string_view data);

private:
    static std::vector<std::string_view> SplitLines(std::string_view data);
    static std::vector<std::string_view> SplitCells(std::string_view line);
};

}  // namespace Tavro::Localization
