/*
 * Shows the current language as a sprite and a label, and can build a toggle per language. Awake
 * finds the image and lets ParseIcons map sprite names to positions in lang_array. SetSprite reads
 * that map through GetLangSprite, on enabling and whenever the localization manager reports a
 * loaded language. SpawnToggles works from the same map, but no method here calls it.
 */
#include "tavro/core/localization/LangButton.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tavro/core/Utils.h"
#include "tavro/core/localization/LangToggle.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Localization {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

void LangButton::Awake() {
    if (Languages::available_languages().size() <= 1 && parentSettings) parentSettings->SetActive(false);
    img = GetComponent<Engine::Image>();
    if (!img) img = gameObject()->AddComponent<Engine::Image>();
    // SetSprite, first called from OnEnable, needs this table; without it every lookup would end
    // in the error.
    ParseIcons();
}

void LangButton::OnEnable() {
    // Languages loaded while the component was disabled went unheard, so the current one is shown
    // before listening starts.
    SetSprite(Languages::GetLanguage());
    LocalizationManager::AddOnLanguageLoaded(Engine::Action<Language>::Bind(this, &LangButton::SetSprite));
}

void LangButton::OnDisable() {
    // The removal relies on an action bound to the same object and method being equal to the one
    // added in OnEnable.
    LocalizationManager::RemoveOnLanguageLoaded(Engine::Action<Language>::Bind(this, &LangButton::SetSprite));
}

void LangButton::SetSprite(Language lang) {
    // A language without a sprite leaves the old picture in place, while the label below still
    // changes.
    if (Engine::Sprite* sprite = GetLangSprite(lang)) {
        ENGINE_ASSERT(img, "the image is taken when the component is created");
        if (img) img->SetSprite(sprite);
    }
    if (language_text) language_text->SetText(GetLangText(lang));
}

Engine::Sprite* LangButton::GetLangSprite(Language lang) const {
    if (lang_icons) {
        auto it = std::find_if(lang_icons->begin(), lang_icons->end(), [lang](const auto& e) { return e.first == lang; });
        // The index is checked because lang_array is public and may have shrunk since ParseIcons
        // ran. A slot that has become empty falls through to the error as well.
        if (it != lang_icons->end() && it->second < lang_array.size())
            if (Engine::Sprite* sprite = lang_array[it->second].Get()) return sprite;
    }
    TavroDebugExtensions::Error(TavroDebug::Localization, "Language icon not found for name: " + Languages::NameOf(lang));
    return nullptr;
}

void LangButton::ParseIcons() {
    IconTable table;
    for (size_t i = 0; i < lang_array.size(); ++i) {
        const Engine::Sprite* sprite = lang_array[i].Get();
        // Empty slots are passed over without an error, but i still counts them, so the stored
        // indexes fit lang_array.
        if (!sprite) continue;
        // None is the fallback for a name that matches no language, so the check below catches
        // such sprites.
        const Language lang = Utils::ToEnum(sprite->Name(), Language::None);
        if (lang == Language::None) {
            TavroDebugExtensions::Error(TavroDebug::Localization,
                                        "Icon Key should be language name, but is: " + sprite->Name());
            continue;
        }
        // For a repeated language the later sprite wins but keeps the first one's place: French,
        // German, French gives French with index 2, then German with index 1.
        auto it = std::find_if(table.begin(), table.end(), [lang](const auto& e) { return e.first == lang; });
        if (it != table.end())
            it->second = i;
        else
            table.emplace_back(lang, i);
    }
    // Set even when no sprite was usable, so an empty table differs from one not yet built and
    // SpawnToggles does not parse again.
    lang_icons = std::move(table);
}

std::string LangButton::GetLangText(Language lang) {
    switch (lang) {
        case Language::Belarusian: return "Мова: Беларуская";
        case Language::Catalan: return "Idioma: català";
        case Language::Chinese: return "语言中文";
        case Language::Czech: return "Jazyk: čeština";
        case Language::Danish: return "Sprog: dansk";
        case Language::Dutch: return "Taal: Nederlands";
        case Language::Finnish: return "Suomalainen";
        case Language::French: return "Langue: Française";
        case Language::German: return "Sprache: Deutsche";
        case Language::Greek: return "ελληνική γλώσσα";
        case Language::Indonesian: return "Bahasa: Indonesia";
        case Language::Italian: return "lingua italiana";
        case Language::Japanese: return "日本語";
        case Language::Korean: return "언어 한국어";
        case Language::Norwegian: return "Norsk språk";
        case Language::Polish: return "Język: Polski";
        case Language::Portuguese: return "Idioma: Portugues";
        case Language::Romanian: return "limba română";
        case Language::Russian: return "Язык: Русский";
        case Language::Spanish: return "Lengua: Española";
        case Language::Turkish: return "Dil Türkçe";
        case Language::Ukrainian: return "Мова: Українська";
        case Language::Vietnamese: return "Tiếng việt";
        case Language::Hindi: return "भाषा हिंदी";
        // A language without a label of its own, None for one, gets the English word followed by
        // its name.
        default: return "Language: " + Languages::NameOf(lang);
    }
}

void LangButton::SpawnToggles() {
    if (!toggles_parrent || !toggle_prefab) return;
    // Covers a call made before Awake has built the table.
    if (!lang_icons) ParseIcons();

    Engine::GameObject* parent = toggles_parrent->gameObject();
    // Runs from the last child to the first, so the remaining indexes hold whether or not a
    // destroyed child leaves the list at once. Three children are visited as 2, 1, 0; with none
    // the loop does not start.
    for (size_t i = parent->ChildCount(); i-- > 0;) Engine::Object::Destroy(parent->Child(i));

    // Optional: without a group on the parent, each copy keeps whatever group setting the template
    // gave it.
    Engine::ToggleGroup* group = parent->GetComponent<Engine::ToggleGroup>();
    for (const auto& entry : *lang_icons) {
        const Language lang = entry.first;
        // The copy wakes at the end of the scope, so its LangToggle starts with its own language.
        Engine::Application::BuildScope scope;
        Engine::GameObject* copy = toggle_prefab->Instantiate();
        if (!copy) continue;
        copy->SetName(Languages::NameOf(lang));
        copy->SetParent(parent, false);
        // Overrides any scale the template carries.
        copy->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
        auto* toggle = copy->GetComponent<Engine::Toggle>();
        // A copy without a toggle stays under the parent with its name and scale, but gets no
        // sprite, language or group.
        if (!toggle) continue;
        // A target graphic that is missing or is not an image is left alone.
        if (auto* image = dynamic_cast<Engine::Image*>(toggle->targetGraphic())) image->SetSprite(GetLangSprite(lang));
        if (auto* langToggle = copy->GetComponent<LangToggle>()) langToggle->lang = lang;
        if (group) toggle->SetGroup(group);
    }
}

}  // namespace Tavro::Localization
