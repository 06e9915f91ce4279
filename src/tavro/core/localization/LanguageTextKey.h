#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/LocalizedTextKeyAttribute.h"

namespace Tavro::Localization {

// Fills its object's text element with the localized text of text_key, again whenever a language is loaded.
// When defaultValue is empty, the element's own text is taken as the default at the refresh. Needs a text
// element (one is added when the object has none). One per object.
class LanguageTextKey : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The language is not used: the text is the current one's.
    void Refresh(Languages::Language any_lang);

    std::string text_key;  // LocalizedTextKeyAttribute
    std::string defaultValue;

private:
    Engine::Ref<Engine::Text> text;
};

}  // namespace Tavro::Localization
