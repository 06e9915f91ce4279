#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tavro/core/localization/Languages.h"

namespace Engine {
class GameObject;
class Sprite;
class Template;
class Transform;
}  // namespace Engine

namespace Tavro::Localization {

// Shows the current language's flag on its object's image and, when language_text is set, the language's
// label; hides parentSettings when the project offers at most one language. The flags are lang_array, each
// sprite named after its language in any case. Needs an image (one is added when the object has none). One per
// object.
class LangButton : public Engine::Behaviour {
public:
    using Language = Languages::Language;
    // Language to index into lang_array, in the order the languages first appear there.
    using IconTable = std::vector<std::pair<Language, size_t>>;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetSprite(Language lang);
    // Null, with an error, when the language has no sprite.
    Engine::Sprite* GetLangSprite(Language lang) const;
    // Rebuilds lang_icons from the sprites' names; a name that is no language is reported.
    void ParseIcons();
    Engine::Image* GetButtonImage() const { return img.Get(); }
    // The language's label, written in the language itself.
    static std::string GetLangText(Language lang);
    // Replaces the children of toggles_parrent with one copy of toggle_prefab per language of lang_icons;
    // nothing unless both are set.
    void SpawnToggles();

    std::optional<IconTable> lang_icons;  // built at run time
    Engine::Ref<Engine::Image> img;
    std::vector<Engine::Ref<Engine::Sprite>> lang_array;
    Engine::Ref<Engine::GameObject> parentSettings;  // optional
    Engine::Ref<Engine::Transform> toggles_parrent;  // optional
    Engine::Ref<const Engine::Template> toggle_prefab;  // optional
    Engine::Ref<Engine::Text> language_text;  // optional
};

}  // namespace Tavro::Localization
