#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/TextFormat.h"

namespace Tavro::Localization {

struct LocalTextData {
    std::string key;
    std::string text;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("text", text);
    }
};

// One language's text table. Keys compare exactly; with duplicates the first entry wins.
class LocalizationText {
public:
    // The text answered for a missing key.
    static constexpr std::string_view empty = "####";

    // The language the table was loaded for; set by the manager, not part of any file.
    Languages::Language loaded_lang = Languages::Language::None;
    std::vector<LocalTextData> data;

    // The text of the first entry with the key; else defVal when it is not empty; else "####", with an error on
    // the Localization channel.
    std::string Get(std::string_view key, std::string_view defVal) const;
    std::string operator()(std::string_view key, std::string_view defVal) const { return Get(key, defVal); }

    // Parses one table in the format; lang_key is the language's name, the column CSV texts are read from. A
    // text that does not parse answers false with no table, logged on the Localization channel.
    static bool TryParse(std::string_view content, TextFormat format, std::shared_ptr<LocalizationText>& result,
                         std::string_view lang_key);

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }

private:
    static bool ParseJson(std::string_view content, LocalizationText& table);
    static bool ParseXml(std::string_view content, LocalizationText& table);
    static bool ParseCsv(std::string_view content, std::string_view lang_key, LocalizationText& table);
};

}  // namespace Tavro::Localization
