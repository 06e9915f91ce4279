/*
 * Checks how the starting language follows from the saved preference, the device locale, the
 * platform and the languages the settings offer. Every case sets all of these before it calls
 * DetectLanguage, so the order of the cases does not matter. A second test covers the answers that
 * depend on the device language alone.
 */
#include "tavro/core/localization/Languages.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "tavro/core/localization/LocalizationFixture.h"

namespace {

using Language = Languages::Language;
using Engine::RuntimePlatform;

class LanguagesTest : public TavroTests::LocalizationTest {};

TEST_F(LanguagesTest, DetectLanguageFromTheSavedTheDeviceAndTheOfferedLanguages) {
    struct Case {
        const char* name;
        std::vector<Language> offered;
        // The number of a language as kept in the preferences; 30 is Russian, and with 0 the
        // device locale decides.
        int32_t saved;
        const char* locale;
        // Matters for locales without a direct match: "kk-KZ" gives the raw number 42 on Desktop,
        // while Android goes by the language's English name and finds Kazakh, or falls back to
        // English when no such name exists.
        RuntimePlatform platform;
        // When false, the device language is returned even if it is not offered: "de-DE" gives
        // German. When true, the same device gets English, or Russian if that is the only one
        // offered.
        bool checkAvailable;
        Language expected;
    };
    const auto E = Language::English, R = Language::Russian;
    const auto D = RuntimePlatform::Desktop, A = RuntimePlatform::Android;
    const Case cases[] = {
        {"Ukrainian device -> Russian", {E, R}, 0, "uk-UA", D, true, R},
        {"German device -> English", {E, R}, 0, "de-DE", D, true, E},
        {"German device, only Russian offered", {R}, 0, "de-DE", D, true, R},
        {"saved but not offered is ignored", {E, R}, 15, "ru-RU", D, true, R},
        {"saved and offered wins", {E, R}, 30, "en-US", D, true, R},
        {"device language unchecked", {E, R}, 0, "de-DE", D, false, Language::German},
        {"Catalan -> Spanish", {E, Language::Spanish}, 0, "ca-ES", D, true, Language::Spanish},
        {"simplified Chinese", {E, Language::Chinese}, 0, "zh-Hans-CN", D, true, Language::Chinese},
        {"traditional Chinese", {E, Language::Chinese}, 0, "zh-TW", D, true, Language::Chinese},
        {"Afrikaans is none", {E}, 0, "af-ZA", D, false, Language::None},
        {"unknown off Android passes through", {E}, 0, "kk-KZ", D, false, static_cast<Language>(42)},
        {"unknown on Android: the English name", {E, Language::Kazakh}, 0, "kk-KZ", A, true, Language::Kazakh},
        {"unknown on Android: a name that is no Language", {E}, 0, "sw-KE", A, false, E},
        {"unknown on Android: no name at all", {E}, 0, "xx", A, false, E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().available_languages = c.offered;
        Engine::Prefs::SetInt(Languages::settings_lang_pref, c.saved);
        Engine::Platform::SetDeviceLocale(c.locale);
        Engine::Platform::SetCurrent(c.platform);
        EXPECT_EQ(Languages::DetectLanguage(c.checkAvailable), c.expected);
    }
}

TEST_F(LanguagesTest, TheDeviceLanguageIsLoggedAndTellsIsMuslim) {
    Tavro::Utility::TavroDebugExtensions::SetEnabled(Tavro::Utility::TavroDebug::Localization, true);
    Engine::Platform::SetDeviceLocale("tr-TR");
    EXPECT_EQ(Languages::GetSystemLanguage(), Language::Turkish);
    EXPECT_TRUE(Log().Contains("Device language is Turkish"));
    EXPECT_TRUE(Languages::IsMuslim());
    Engine::Platform::SetDeviceLocale("ru-RU");
    // No language was chosen in between, so the answer follows the device locale and not the
    // current language.
    EXPECT_FALSE(Languages::IsMuslim());
}

}  // namespace
