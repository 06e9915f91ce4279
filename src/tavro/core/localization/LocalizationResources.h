#pragma once
#include "tavro/core/localization/LocalizationStorage.h"

namespace Tavro::Localization {

// The storage that takes the sounds from the resources: the language-independent ones once, and the
// current language's on every language change. Main thread only.
class LocalizationResources final : public LocalizationStorage {
public:
    static constexpr const char* multilanguage_path = "Sounds/MultiLanguage/";
    static constexpr const char* nonlanguage_path = "Sounds/NonLanguage/";

    LocalizationResources();

    // The detected language, among the offered ones.
    void InitLanguage() override;
    // Nothing when it is loaded already; a language that is not offered is refused with an error, and the
    // current one is announced again.
    void InitLanguage(Language required_lang) override;

private:
    void InitLanguageSounds(Language required_lang);
};

}  // namespace Tavro::Localization
