#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Action.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/TextFormat.h"

namespace Engine {
class AudioClip;
}

namespace Tavro {

namespace Localization {
class LocalizationStorage;
class LocalizationText;
}  // namespace Localization

// The facade for the current language, texts by key and sounds by name. Main thread only.
class LocalizationManager {
public:
    using Language = Languages::Language;

    static constexpr const char* earlyTryMessage =
        "Resources are still being analyzed. Everything should be ready during the transition from the "
        "initialization scene.";

    static void AddOnLanguageLoaded(Engine::Action<Language> listener);
    static void RemoveOnLanguageLoaded(const Engine::Action<Language>& listener);

    // Installs the storage and asks it to load target, or the language it detects when target is None.
    static void Initialize(std::unique_ptr<Localization::LocalizationStorage> storage_handler, Language target);
    static void SetLanguage(Language lang);
    static Language GetLanguage();
    static Localization::LocalizationStorage* storage();
    // The loaded text table of the current text language, or none.
    static Localization::LocalizationText* localization_text();
    // The language of the loaded text table; None when there is none.
    static Language loaded_text_lang();

    // The table's text for the key; defValue when no table is loaded yet (with an error unless the project
    // has no tables) or the key is missing (with an error and "####" when defValue is empty).
    static std::string GetString(std::string_view key, std::string_view defValue);
    // GetString(key, "####").
    static std::string GetString(std::string_view key);

    static void AddSound(Engine::AudioClip* clip, bool multilanguage);
    static Engine::AudioClip* GetSound(std::string_view name);

    static std::string_view FileExtension(TextFormat format);

    // Loads a language's text table, falling back to the main language's; called by the storage when the
    // language is ready. Only a table for the language requested last (or its fallback) is taken, so a
    // download that ends after another language was chosen changes nothing.
    static void InitLanguageText(Language lang);

    static void ResetForTests();
};

}  // namespace Tavro
