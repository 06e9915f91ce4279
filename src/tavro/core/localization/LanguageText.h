#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "tavro/core/localization/Languages.h"

namespace Tavro::Localization {

// Fills its object's text element with the localized text named by alias, again whenever a language is
// loaded; a missing key shows "####". Needs a text element (one is added when the object has none).
class [[deprecated("Deprecated. Use Localized Text")]] LanguageText : public Engine::Behaviour {
public:
    enum class AliasNames : int32_t { play_btn = 0 };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The language is not used: the text is the current one's.
    void Refresh(Languages::Language any_lang);

    AliasNames alias = AliasNames::play_btn;

    friend constexpr auto EnumEntries(AliasNames) {
        return std::to_array<std::pair<AliasNames, std::string_view>>({{AliasNames::play_btn, "play_btn"}});
    }

private:
    Engine::Ref<Engine::Text> text;
};

}  // namespace Tavro::Localization
