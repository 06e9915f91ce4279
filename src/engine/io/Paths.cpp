#include "engine/io/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/io/Log.h"

#ifndef TAVRO_CONTENT_DIR
#define TAVRO_CONTENT_DIR "content"
#endif

namespace Engine {
namespace {

struct Folder {
    std::string override;
    std::optional<std::string> resolved;
    bool created = false;
};

struct PathsState {
    std::mutex mutex;
    Folder data;
    Folder cache;
    Folder content;
};

PathsState& State() {
    static PathsState state;
    return state;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DefaultDataPath() {
    if (auto env = Environment("TAVRO_MOTO_DATA"); !env.empty()) return env;
    if (char* pref = SDL_GetPrefPath("Tavro", "TavroMoto")) {
        std::string path = pref;
        SDL_free(pref);
        return path;
    }
    std::error_code ec;
    auto fallback = (std::filesystem::temp_directory_path(ec) / "tavro-moto-data").string();
    if (ec) fallback = "/tmp/tavro-moto-data";
    Log::Error("Paths: no user data folder (" + std::string(SDL_GetError()) + "), using " + fallback);
    return fallback;
}

std::string DefaultCachePath() {
    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return (temp / "tavro-moto-cache").string();
}

std::string DefaultContentPath() {
    if (auto env = Environment("TAVRO_MOTO_CONTENT"); !env.empty()) return env;
    return TAVRO_CONTENT_DIR;
}

template <class Default>
std::string Resolve(Folder& folder, Default makeDefault, bool create) {
    if (!folder.resolved)
        folder.resolved = WithoutTrailingSlash(folder.override.empty() ? makeDefault() : folder.override);
    if (create && !folder.created) {
        std::error_code ec;
        std::filesystem::create_directories(*folder.resolved, ec);
        if (ec)
            Log::Error("Paths: cannot create folder " + *folder.resolved + ": " + ec.message());
        else
            folder.created = true;
    }
    return *folder.resolved;
}

void Override(Folder& folder, std::string path) {
    folder.override = std::move(path);
    folder.resolved.reset();
    folder.created = false;
}

}  // namespace

std::string Paths::PersistentDataPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.data, DefaultDataPath, true);
}

std::string Paths::TemporaryCachePath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.cache, DefaultCachePath, true);
}

std::string Paths::ContentPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.content, DefaultContentPath, false);
}

void Paths::SetPersistentDataPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Override(state.data, std::move(path));
}

void Paths::SetTemporaryCachePath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Override(state.cache, std::move(path));
}

void Paths::SetContentPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Override(state.content, std::move(path));
}

}  // namespace Engine
