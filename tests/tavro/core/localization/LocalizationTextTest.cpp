/*
 * Parses tables in JSON, XML and CSV through TryParse and checks both the entries kept and what a
 * lookup returns. A document that cannot be read gives no table, while a readable JSON or XML one
 * without entries gives an empty table whose lookups all miss. The CSV tests also call CSVReader
 * directly to pin down how lines, quotes and columns are split.
 */
#include "tavro/core/localization/LocalizationText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tavro/core/localization/CSVReader.h"
#include "tavro/support/CoreFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::TextFormat;
using Tavro::Localization::CSVReader;
using Tavro::Localization::LocalizationText;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Keeps table order and repeated keys, which a lookup through Get would hide.
Entries EntriesOf(const LocalizationText& table) {
    Entries entries;
    for (const auto& entry : table.data) entries.emplace_back(entry.key, entry.text);
    return entries;
}

class LocalizationTextTest : public TavroTests::CoreTest {
protected:
    std::shared_ptr<LocalizationText> Parse(std::string_view content, TextFormat format,
                                            std::string_view lang = "English") {
        std::shared_ptr<LocalizationText> table;
        const bool parsed = LocalizationText::TryParse(content, format, table, lang);
        // Success and a table always go together, so the tests only have to look at the returned
        // pointer.
        EXPECT_EQ(parsed, table != nullptr);
        return table;
    }
};

TEST(TextFormatTest, FileExtensionOfEveryFormat) {
    // Plain numbers are cast to the enum so that values without an extension are covered too: 0,
    // 3, 6 and 255 all give an empty one.
    const std::pair<int, std::string_view> cases[] = {
        {0, ""}, {1, ".json"}, {2, ".xml"}, {3, ""}, {4, ".json"}, {5, ".xml"}, {6, ""}, {255, ""},
    };
    for (const auto& [number, extension] : cases)
        EXPECT_EQ(Tavro::FileExtension(static_cast<TextFormat>(number)), extension) << number;
}

TEST_F(LocalizationTextTest, JsonKeysAreExactAndTheFirstDuplicateWins) {
    // Members the layout does not know, "version" and "note", are ignored, and the second "a" must
    // not replace the first.
    const char* json =
        R"({"version":3,"data":[{"key":"a","text":"b","note":"x"},{"key":"a","text":"later"},)"
        R"({"key":"hello","text":"Привет"}]})";
    for (TextFormat format : {TextFormat::JsonSingleRoot, TextFormat::JsonSeveralRoot}) {
        log->Clear();
        auto table = Parse(json, format);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->Get("a", ""), "b");
        EXPECT_EQ((*table)("hello", ""), "Привет");
        EXPECT_EQ(table->Get("A", "fallback"), "fallback");
        EXPECT_EQ(log->Entries().size(), 0u);
        // Keys are case-sensitive, so "A" is missing. A given fallback is returned silently, but
        // an empty one turns into "####" and logs exactly one error.
        EXPECT_EQ(table->Get("A", ""), "####");
        const auto errors = log->Entries(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, "Tavro Localization \u25BA Text with key 'A'  does not exist .");
    }
}

TEST_F(LocalizationTextTest, XmlReadsTheStringAttributesAndIgnoresWhatTheLayoutDoesNotName) {
    // Only String elements directly under data count. The comment element, Other, the extra
    // attribute and the nested inner element are skipped, and "&amp;" is decoded to "&".
    const char* xml = R"(<?xml version="1.0" encoding="utf-8"?>
<LocalizationText xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" version="2">
  <comment>not a table</comment>
  <data>
    <String key="a" text="b &amp; c" extra="1"/>
    <Other key="skipped" text="no"/>
    <String key="a" text="later"/>
    <String key="hello" text="Привет"><inner/></String>
  </data>
</LocalizationText>)";
    for (TextFormat format : {TextFormat::XmlSingleRoot, TextFormat::XmlSeveralRoot}) {
        auto table = Parse(xml, format);
        ASSERT_TRUE(table);
        // Both entries for "a" stay in the list in document order; the lookup below returns the
        // first.
        EXPECT_EQ(EntriesOf(*table), (Entries{{"a", "b & c"}, {"a", "later"}, {"hello", "Привет"}}));
        EXPECT_EQ(table->Get("a", ""), "b & c");
        EXPECT_EQ(table->Get("skipped", "d"), "d");
    }
}

TEST_F(LocalizationTextTest, AMalformedDocumentFailsWithALogLine) {
    // Covers cut-off text, empty content, a JSON list in place of the root object, an unclosed or
    // wrongly named XML root and an unclosed attribute.
    const std::pair<TextFormat, std::string_view> cases[] = {
        {TextFormat::JsonSingleRoot, R"({"data":[{"key":"a","text":"b"})"},
        {TextFormat::JsonSeveralRoot, ""},
        {TextFormat::JsonSingleRoot, R"([{"key":"a","text":"b"}])"},
        {TextFormat::XmlSingleRoot, R"(<LocalizationText><data><String key="a" text="b"/></data>)"},
        {TextFormat::XmlSeveralRoot, ""},
        {TextFormat::XmlSingleRoot, R"(<Strings><data><String key="a" text="b"/></data></Strings>)"},
        {TextFormat::XmlSingleRoot, R"(<LocalizationText><data><String key="a" text="b></data></LocalizationText>)"},
    };
    for (const auto& [format, content] : cases) {
        log->Clear();
        // Starts out non-null, so the test can see that a failed parse clears the caller's pointer
        // and does not leave an old table in it.
        std::shared_ptr<LocalizationText> table = std::make_shared<LocalizationText>();
        EXPECT_FALSE(LocalizationText::TryParse(content, format, table, "English")) << content;
        EXPECT_EQ(table, nullptr) << content;
        const auto errors = log->Entries(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << content;
        EXPECT_TRUE(errors[0].message.starts_with("Tavro Localization \u25BA LocalizationText: ")) << errors[0].message;
    }
}

TEST_F(LocalizationTextTest, ATableWithoutDataAnswersEveryKeyAsMissing) {
    // These are well-formed, so parsing succeeds. A "data" that is not a list, or a String outside
    // data, is treated as if it were absent.
    const std::pair<TextFormat, std::string_view> cases[] = {
        {TextFormat::JsonSingleRoot, R"({"other":[]})"},
        {TextFormat::JsonSingleRoot, R"({"data":"not a list"})"},
        {TextFormat::XmlSingleRoot, "<LocalizationText/>"},
        {TextFormat::XmlSingleRoot, R"(<LocalizationText><String key="a" text="b"/></LocalizationText>)"},
    };
    for (const auto& [format, content] : cases) {
        auto table = Parse(content, format);
        ASSERT_TRUE(table) << content;
        EXPECT_TRUE(table->data.empty()) << content;
        EXPECT_EQ(table->Get("a", ""), "####") << content;
    }
}

TEST_F(LocalizationTextTest, AFormatWithoutALayoutParsesNothing) {
    // The text is valid JSON, so the null result comes from the format number alone.
    for (int number : {0, 6, 200}) {
        auto table = Parse(R"({"data":[{"key":"a","text":"b"}]})", static_cast<TextFormat>(number));
        EXPECT_EQ(table, nullptr) << number;
    }
}

TEST_F(LocalizationTextTest, CsvReadsTheLanguageColumn) {
    // Mixes four line endings: "\r\n", "\n", "\n\r" and "\r". The row with an empty key and the
    // blank line are dropped, and a comma inside quotes stays in its cell. Blanks around a cell
    // are trimmed, so " 1.50 " becomes "1.50" and stays text with its final zero. Backslashes and
    // doubled outer quotes are removed, which leaves "ab" and "quoted".
    const char* csv =
        "Keys,English,Russian\r\n"
        "hello,\"Hello, rider\",\"Привет, гонщик\"\n"
        ",skipped,пропуск\n\r"
        "\n"
        " code ,007, 1.50 \r"
        "path,a\\\\b\\,\"\"quoted\"\"";
    auto english = Parse(csv, TextFormat::Obsolete, "English");
    ASSERT_TRUE(english);
    EXPECT_EQ(EntriesOf(*english), (Entries{{"hello", "Hello, rider"}, {"code", "007"}, {"path", "ab"}}));
    auto russian = Parse(csv, TextFormat::Obsolete, "Russian");
    ASSERT_TRUE(russian);
    EXPECT_EQ(EntriesOf(*russian), (Entries{{"hello", "Привет, гонщик"}, {"code", "1.50"}, {"path", "quoted"}}));
}

TEST_F(LocalizationTextTest, CsvWithoutTheLanguageColumnOrACellFails) {
    // The first column must be named "Keys", the language must match a column name exactly, and at
    // least one row must follow. A single short row such as "bye" fails the whole table, even
    // though "hello" could be read.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Keys,English\nhello,Hi", "German"},
        {"Keys, English\nhello,Hi", "English"},  // column names are used as written
        {"Keys,English", "English"},
        {"", "English"},
        {"Keys,English\nhello,Hi\nbye", "English"},
        {"Key,English\nhello,Hi", "English"},
    };
    for (const auto& [csv, lang] : cases)
        EXPECT_EQ(Parse(csv, TextFormat::Obsolete, lang), nullptr) << csv << " / " << lang;
}

TEST(CSVReaderTest, CellsKeepTheirText) {
    // Column A appears twice and the later cell wins, so "007" gives way to "-3" and "1e3" to "x".
    // The cell beyond the header is dropped and the row of empty cells is skipped.
    const auto rows = CSVReader::Read("Keys,A,B,A\nn,007,1.50,-3\nm,1e3,\"\"\"2\"\"\",x,extra\n,,,\nshort");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::map<std::string, std::string>{{"Keys", "n"}, {"A", "-3"}, {"B", "1.50"}}));
    EXPECT_EQ(rows[1], (std::map<std::string, std::string>{{"Keys", "m"}, {"A", "x"}, {"B", "2"}}));
    // Columns a short row does not reach are absent from the map, not empty, so a caller can tell
    // the two apart.
    EXPECT_EQ(rows[2], (std::map<std::string, std::string>{{"Keys", "short"}}));
    EXPECT_TRUE(CSVReader::Read("Keys,English").empty());
}

}  // namespace
