/*
 * Maps a device locale string to a SystemLanguage value, or to an English name for a few languages
 * that the enumeration lacks. Both lookups split the locale into parts and compare the language
 * part with a table, ignoring ASCII case. Chinese alone also looks at the later parts, to tell
 * simplified from traditional.
 */
#include "engine/core/SystemLanguage.h"

#include <array>

#include "engine/core/TextCompare.h"

namespace Engine {

namespace {

struct Code {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes, with the older ones the device may still report ("iw", "in", "sh").
constexpr auto kCodes = std::to_array<Code>({
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
});

struct Name {
    std::string_view code;
    std::string_view name;
};

// English names of the languages outside the numbering that the game's own language list names too: the game
// reads its language from the name, and any other name would answer English just as no name does.
constexpr auto kOtherNames = std::to_array<Name>({{"fil", "Filipino"}, {"hi", "Hindi"}, {"kk", "Kazakh"}});

// The parts of a locale: "zh-Hant-TW" -> "zh", then "Hant", then "TW". The encoding and modifier of POSIX
// locales ("ru_RU.UTF-8@euro") are dropped.
struct Parts {
    // Views into the caller's text, valid only as long as it is; parts the locale lacks stay
    // empty.
    std::string_view language;
    std::string_view second;
    std::string_view third;
};

Parts Split(std::string_view locale) {
    // Cut before splitting, because an encoding can hold a separator itself: "ru.UTF-8" would
    // otherwise give the language "ru.UTF". With neither mark present, find_first_of returns npos
    // and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    Parts parts;
    std::string_view* slots[] = {&parts.language, &parts.second, &parts.third};
    for (std::string_view* slot : slots) {
        const size_t end = locale.find_first_of("-_");
        *slot = locale.substr(0, end);
        // The last part has no separator after it. Anything beyond a third part is ignored.
        if (end == std::string_view::npos) break;
        locale.remove_prefix(end + 1);
    }
    return parts;
}

SystemLanguage Chinese(const Parts& parts) {
    // The earlier part decides, so a script wins over the region after it: "zh-Hans-HK" is
    // simplified although HK alone means traditional. With no known script or region, as in "zh",
    // the result is plain Chinese.
    for (std::string_view part : {parts.second, parts.third}) {
        if (EqualsIgnoreCase(part, "Hans") || EqualsIgnoreCase(part, "CN") || EqualsIgnoreCase(part, "SG"))
            return SystemLanguage::ChineseSimplified;
        if (EqualsIgnoreCase(part, "Hant") || EqualsIgnoreCase(part, "TW") || EqualsIgnoreCase(part, "HK") ||
            EqualsIgnoreCase(part, "MO"))
            return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguages::FromLocale(std::string_view locale) {
    const Parts parts = Split(locale);
    for (const Code& code : kCodes) {
        // The whole part must match, not a prefix, so "fil" is not taken for "fi" (Finnish).
        if (!EqualsIgnoreCase(parts.language, code.code)) continue;
        return code.language == SystemLanguage::Chinese ? Chinese(parts) : code.language;
    }
    return SystemLanguage::Unknown;
}

// Gives "Filipino" for "fil-PH" and nullopt for languages outside the small table, including those
// FromLocale knows, such as "en". The returned view points at a string literal, so it outlives the
// locale passed in.
std::optional<std::string_view> SystemLanguages::EnglishName(std::string_view locale) {
    const Parts parts = Split(locale);
    for (const Name& name : kOtherNames)
        if (EqualsIgnoreCase(parts.language, name.code)) return name.name;
    return std::nullopt;
}

}  // namespace Engine
