/*
 * Turns the content of a JSON, XML or CSV text table into a list of key and text pairs, and
 * answers lookups from that list. TryParse picks the parser by format and lets it fill a fresh
 * table, which reaches the caller only when the parser succeeds. The parsers append entries in
 * file order, and Get depends on that order when a key occurs twice.
 */
#include "tavro/core/localization/LocalizationText.h"

#include <exception>
#include <string>

#include <pugixml.hpp>

#include "engine/core/TextCompare.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "tavro/core/localization/CSVReader.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {
namespace {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

void LogFailure(std::string_view message) {
    TavroDebugExtensions::Error(TavroDebug::Localization, "LocalizationText: " + std::string(message));
}

}  // namespace

// Scans the list from the front, so a lookup costs time in proportion to the table's size. The
// result is a copy and stays valid when the table goes.
std::string LocalizationText::Get(std::string_view key, std::string_view defVal) const {
    for (const auto& entry : data)
        if (entry.key == key) return entry.text;
    // An empty defVal means that there is no default, so a caller cannot ask for an empty text in
    // place of a missing key this way.
    if (!defVal.empty()) return std::string(defVal);
    TavroDebugExtensions::Error(TavroDebug::Localization, "Text with key '" + std::string(key) + "'  does not exist .");
    return std::string(empty);
}

bool LocalizationText::TryParse(std::string_view content, TextFormat format,
                                std::shared_ptr<LocalizationText>& result, std::string_view lang_key) {
    // Cleared first, so a failed parse never leaves the caller with the table it passed in.
    result.reset();
    // A parser may fail after adding some entries; they go with this local table and are not
    // handed out half filled.
    auto table = std::make_shared<LocalizationText>();
    bool parsed = false;
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            parsed = ParseJson(content, *table);
            break;
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            parsed = ParseXml(content, *table);
            break;
        case TextFormat::Obsolete:
            parsed = ParseCsv(content, lang_key, *table);
            break;
        default:
            return false;
    }
    if (parsed) result = std::move(table);
    return parsed;
}

bool LocalizationText::ParseJson(std::string_view content, LocalizationText& table) {
    try {
        Engine::JsonFields::FromJsonOverwrite(content, table);
        return true;
    } catch (const std::exception& e) {
        // The exception ends here and becomes a log entry and a false result, as for the other
        // formats.
        LogFailure(std::string("the JSON table does not parse: ") + e.what());
        return false;
    }
}

bool LocalizationText::ParseXml(std::string_view content, LocalizationText& table) {
    pugi::xml_document document;
    // pugixml copies the buffer and takes its size, so content needs no terminating zero and is
    // not changed.
    const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed) {
        LogFailure(std::string("the XML table does not parse: ") + parsed.description() + " at byte " +
                   std::to_string(parsed.offset));
        return false;
    }
    const pugi::xml_node root = document.document_element();
    // A document without a root element gives an empty name and is refused here too.
    if (std::string_view(root.name()) != "LocalizationText") {
        LogFailure("the XML table's root element is " + Engine::Log::Excerpt(root.name()) +
                   ", not LocalizationText");
        return false;
    }
    // pugixml answers a missing node or attribute with an empty one. A root without "data"
    // therefore gives an empty table and still succeeds, and a "String" without "text" gives an
    // empty text.
    for (const pugi::xml_node item : root.child("data").children("String"))
        table.data.push_back({item.attribute("key").value(), item.attribute("text").value()});
    return true;
}

bool LocalizationText::ParseCsv(std::string_view content, std::string_view lang_key, LocalizationText& table) {
    const auto rows = CSVReader::Read(content);
    if (rows.empty()) {
        LogFailure("the CSV table has no entries");
        return false;
    }
    const std::string language(lang_key);
    if (!rows.front().contains(language)) return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto key = rows[i].find("Keys");
        const auto text = rows[i].find(language);
        if (key == rows[i].end() || text == rows[i].end()) {
            // Entries are counted from 1 in the message: i = 0 is reported as entry 1.
            LogFailure("the CSV table's entry " + std::to_string(i + 1) + " has no cell for the column " +
                       (key == rows[i].end() ? std::string("Keys") : language));
            return false;
        }
        // Keys are trimmed because Get compares exactly: a cell holding " ok " is stored as "ok"
        // and found under that name.
        table.data.push_back(
            {std::string(Engine::TrimAscii(key->second)), std::string(Engine::TrimAscii(text->second))});
    }
    return true;
}

}  // namespace Tavro::Localization
