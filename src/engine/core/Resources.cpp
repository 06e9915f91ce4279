/*
 * Finds templates, sprites, texts and sound clips by name. Registration fills the template and
 * sprite builder maps; finished sprites, clips and data assets share one cache, which owns them
 * under keys that start with their kind. Callers get borrowed pointers: UnloadAll ends them, and
 * registering a sprite again ends the one made earlier. File lookups go through the shipped
 * content root before the generated one.
 */
#include "engine/core/Resources.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextCompare.h"
#include "engine/render/Sprite.h"

namespace Engine {
namespace {
// A function-local static exists from its first use, so registration objects in other files can
// add to it during static initialisation in whatever order they run.
std::map<std::string, std::unique_ptr<Template>>& Templates() {
    static std::map<std::string, std::unique_ptr<Template>> templates;
    return templates;
}
std::map<std::string, Resources::SpriteBuilder>& SpriteBuilders() {
    static std::map<std::string, Resources::SpriteBuilder> builders;
    return builders;
}
// The shipped content first, then the generated.
std::array<std::string, 2> ContentRoots() { return {Paths::ContentPath(), Paths::GeneratedContentPath()}; }
}  // namespace

GameObject* Template::Instantiate() const {
    // Lives until the return, so the rename below also happens inside the scope: a template "Car"
    // yields "Car(Clone)" before the scope closes.
    Application::BuildScope scope;
    GameObject* go = builder_ ? builder_() : nullptr;
    if (go) go->SetName(Name() + "(Clone)");
    return go;
}

GameObject* Instantiate(const Template& tpl) { return tpl.Instantiate(); }

std::map<std::string, std::unique_ptr<Object>>& Resources::Cache() {
    static std::map<std::string, std::unique_ptr<Object>> cache;
    return cache;
}

const Template* Resources::LoadTemplate(const std::string& name) {
    auto& t = Templates();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

GameObject* Resources::Instantiate(const std::string& templateName) {
    const Template* tpl = LoadTemplate(templateName);
    if (!tpl) {
        Log::Error("Resources: no template named '" + templateName + "'");
        return nullptr;
    }
    return tpl->Instantiate();
}

void Resources::RegisterTemplate(const std::string& name, Template::Builder builder) {
    // Registering a name again destroys the earlier Template, so a pointer from LoadTemplate must
    // not be kept across it.
    Templates()[name] = std::make_unique<Template>(name, std::move(builder));
}

Sprite* Resources::LoadSprite(const std::string& name) {
    const std::string key = "Sprite/" + name;
    auto& cache = Cache();
    // The "Sprite/" key was stored below with a Sprite, which is what makes the static_cast valid.
    if (auto it = cache.find(key); it != cache.end()) return static_cast<Sprite*>(it->second.get());
    auto builder = SpriteBuilders().find(name);
    // Calling an empty std::function would throw, so it is treated like a missing one. Failures
    // are not cached; the next call tries again.
    if (builder == SpriteBuilders().end() || !builder->second) return nullptr;
    std::unique_ptr<Sprite> sprite = builder->second();
    if (!sprite) return nullptr;
    sprite->SetName(name);
    Sprite* raw = sprite.get();
    cache[key] = std::move(sprite);
    return raw;
}

void Resources::RegisterSprite(const std::string& name, SpriteBuilder builder) {
    SpriteBuilders()[name] = std::move(builder);
    // Drops the picture the previous builder drew; otherwise LoadSprite would go on returning it.
    Cache().erase("Sprite/" + name);
}

std::optional<std::string> Resources::LoadText(const std::string& relativePath) {
    auto path = FindContentFile(relativePath);
    return path ? Files::ReadAllText(*path) : std::nullopt;
}

std::optional<std::string> Resources::FindContentFile(const std::string& relativePath) {
    for (const std::string& root : ContentRoots()) {
        std::string path = root + "/" + relativePath;
        if (!Files::IsMissing(path)) return path;
    }
    return std::nullopt;
}

std::vector<AudioClip*> Resources::LoadAllAudioClips(const std::string& folder) {
    namespace fs = std::filesystem;
    // The map sorts by file name, and emplace leaves an existing entry alone. As the shipped root
    // is scanned first, its "a.ogg" wins over a generated "a.ogg".
    std::map<std::string, fs::path> files;  // by file name
    for (const std::string& root : ContentRoots()) {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(root) / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& file = it->path();
            const std::string extension = file.extension().string();
            if (it->is_regular_file(ec) &&
                (EqualsIgnoreCase(extension, ".ogg") || EqualsIgnoreCase(extension, ".wav")))
                files.emplace(file.filename().string(), file);
        }
    }
    std::vector<AudioClip*> clips;
    auto& cache = Cache();
    for (const auto& [name, file] : files) {
        // Keyed by path rather than file name, so files of the same name in different folders keep
        // separate clips.
        const std::string key = "AudioClip/" + file.string();
        auto it = cache.find(key);
        if (it == cache.end()) {
            std::string error;
            auto clip = AudioClip::Load(file, &error);
            if (!clip) {
                Log::Error("Resources: sound '" + file.string() + "' is skipped: " + error);
                // Nothing is cached for this file, so a later call tries it and logs again.
                continue;
            }
            it = cache.emplace(key, std::move(clip)).first;
        }
        clips.push_back(static_cast<AudioClip*>(it->second.get()));
    }
    return clips;
}

std::string Resources::DataPath(const std::string& name) { return Paths::ContentPath() + "/data/" + name + ".json"; }

void Resources::LogMismatched(const std::string& path, const std::vector<std::string>& members) {
    std::string names;
    // The separator is left out while names is empty: "a" and "b" give "a, b".
    for (const auto& member : members) names += (names.empty() ? "" : ", ") + member;
    Log::Error("Resources: data asset '" + path + "' has members of the wrong type, which keep their defaults: " +
               Log::Excerpt(names));
}

// Destroys the cached objects but keeps templates and sprite builders registered, so a later
// LoadSprite draws the picture anew.
void Resources::UnloadAll() { Cache().clear(); }

}  // namespace Engine
