#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace Engine {

class AudioClip;
class GameObject;
class Sprite;

// A template: a registered builder that makes a hierarchy of objects, loaded by name.
class Template final : public Object {
public:
    using Builder = std::function<GameObject*()>;
    Template(std::string name, Builder builder) : builder_(std::move(builder)) { SetName(std::move(name)); }
    // Builds the whole hierarchy before any of its Awake runs.
    GameObject* Instantiate() const;

private:
    Builder builder_;
};

class Resources {
public:
    // Data asset by name from content/data/<name>.json; cached for the run. Null when the file is missing;
    // null with one error naming the file when it cannot be read. Members that do not fit their fields keep
    // the constructor values and are named in an error.
    template <class T>
    static T* Load(const std::string& name) {
        static_assert(std::is_base_of_v<ScriptableObject, T>, "Resources::Load needs a ScriptableObject");
        std::string key = std::string(typeid(T).name()) + "/" + name;
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return static_cast<T*>(it->second.get());
        std::string path = DataPath(name);
        auto text = Files::ReadAllText(path);
        if (!text) {
            if (!Files::IsMissing(path)) Log::Error("Resources: data asset '" + path + "' cannot be read");
            return nullptr;
        }
        auto asset = std::make_unique<T>();
        std::vector<std::string> mismatched;
        try {
            JsonFields::FromJsonOverwrite(*text, *asset, &mismatched);
        } catch (const std::exception& e) {
            Log::Error("Resources: data asset '" + path + "' is unreadable: " + e.what());
            return nullptr;
        }
        if (!mismatched.empty()) LogMismatched(path, mismatched);
        asset->SetName(name);
        T* raw = asset.get();
        cache[key] = std::move(asset);
        return raw;
    }

    static const Template* LoadTemplate(const std::string& name);
    static GameObject* Instantiate(const std::string& templateName);
    static void RegisterTemplate(const std::string& name, Template::Builder builder);
    // A picture by name, drawn by its registered builder on first load and kept until UnloadAll; null when
    // none is registered or the builder makes none.
    using SpriteBuilder = std::function<std::unique_ptr<Sprite>()>;
    static Sprite* LoadSprite(const std::string& name);
    static void RegisterSprite(const std::string& name, SpriteBuilder builder);

    // A text asset from content/<name> (for example "texts/Credits.txt"), or none.
    static std::optional<std::string> LoadText(const std::string& relativePath);
    // The path of content/<relativePath>: in the shipped content, else in the generated content (the
    // synthesised sounds); none when neither has it.
    static std::optional<std::string> FindContentFile(const std::string& relativePath);
    // The sound clips of a content folder ("Sounds/NonLanguage/"): one per .ogg or .wav file directly in it,
    // in the shipped or the generated content (the shipped file wins a name both have), named after the file
    // without its extension, in name order; none for a missing folder. A clip is made once per file and kept
    // until UnloadAll; a file that does not decode is skipped with an error.
    static std::vector<AudioClip*> LoadAllAudioClips(const std::string& folder);

    static std::string DataPath(const std::string& name);
    static void UnloadAll();  // drops cached data assets and clips (tests)

private:
    static std::map<std::string, std::unique_ptr<Object>>& Cache();
    static void LogMismatched(const std::string& path, const std::vector<std::string>& members);
};

struct TemplateRegistration {
    TemplateRegistration(const char* name, Template::Builder builder) {
        Resources::RegisterTemplate(name, std::move(builder));
    }
};

struct SpriteRegistration {
    SpriteRegistration(const char* name, Resources::SpriteBuilder builder) {
        Resources::RegisterSprite(name, std::move(builder));
    }
};

// Instantiates a registered template.
GameObject* Instantiate(const Template& tpl);

}  // namespace Engine
