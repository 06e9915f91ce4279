/*
 * Works out where the game's data, cache, content and generated content live, and remembers each
 * answer. Each getter takes the shared lock and goes through Resolve, which picks the override or
 * the default, stores it, and creates the folder when asked to. The setters only replace the
 * override and forget the stored answer, so the work happens at the next read. Errors are logged
 * with the lock held, so a log sink must not ask for a path from its Write.
 */
#include "engine/io/Paths.h"

#include <SDL.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

#ifndef TAVRO_CONTENT_DIR
// A relative fallback for builds that define no folder; it is then looked up from the working
// folder.
#define TAVRO_CONTENT_DIR "content"
#endif
#ifndef TAVRO_GENERATED_CONTENT_DIR
#define TAVRO_GENERATED_CONTENT_DIR "generated-content"
#endif

namespace Engine {
namespace {

// One folder's state. An empty override means the default, resolved is empty until the first read,
// and created turns true only after the folder was made or found to exist.
struct Folder {
    std::string override;
    std::optional<std::string> resolved;
    bool created = false;
};

struct PathsState {
    std::mutex mutex;
    Folder data;
    std::set<std::string> cleaned;  // data folders already rid of leftover temporary files
    Folder cache;
    Folder content;
    Folder generated;
};

PathsState& State() {
    static PathsState state;
    return state;
}

// Keeps a lone "/", which would otherwise become an empty path: "/data//" gives "/data", but "/"
// stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An unset variable and an empty one both come back as "", so callers need just one test.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

#if defined(__linux__) && !defined(__ANDROID__)
// As SDL does: each missing folder on the way is made private (0700), as XDG asks.
std::string WithPrivateFolders(std::string path) {
    // The search starts at 1 to skip the root slash: "/home/u/x" makes "/home", then "/home/u",
    // and the call after the loop makes the last part. Results are ignored because folders that
    // exist also fail here; a real failure shows up when Resolve creates the path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    return path;
}
#endif

// The user's data folder as SDL makes it, but with XDG's rule that an empty variable counts as unset (SDL
// would put the folder at the root). None without a user folder.
std::optional<std::string> UserDataPath() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) return WithPrivateFolders(xdg + "/Tavro/TavroMoto");
    if (auto home = Environment("HOME"); !home.empty())
        return WithPrivateFolders(home + "/.local/share/Tavro/TavroMoto");
    return std::nullopt;
#else
    char* pref = SDL_GetPrefPath("Tavro", "TavroMoto");
    if (!pref) return std::nullopt;
    // Copied first, since the buffer belongs to SDL and is released on the next line. Its trailing
    // slash is taken off in Resolve.
    std::string path = pref;
    SDL_free(pref);
    return path;
#endif
}

std::string DefaultDataPath() {
    if (auto env = Environment("TAVRO_MOTO_DATA"); !env.empty()) return env;
    if (auto user = UserDataPath()) return *user;
    // A fresh folder only this user can enter: a fixed name in the shared temporary folder could be made
    // first by someone else.
    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    // mkdtemp replaces the X's in place, so after it succeeds this string is the real path of the
    // new folder.
    std::string pattern = (temp / "tavro-moto-data-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        // Never "": the files would land at the root.
        Log::Error("Paths: no user data folder and cannot create a private one under " + temp.string() + " (" +
                   std::error_code(errno, std::generic_category()).message() +
                   "); using tavro-moto-data in the working folder");
        return "tavro-moto-data";
    }
    Log::Error("Paths: no user data folder (neither XDG_DATA_HOME nor HOME is set); using " + pattern +
               " for this run");
    return pattern;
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

std::string DefaultGeneratedContentPath() { return TAVRO_GENERATED_CONTENT_DIR; }

template <class Default>
std::string Resolve(Folder& folder, Default makeDefault, bool create) {
    // The default is computed once and then kept. For the data folder this matters: another call
    // could make a second temporary folder, and files of one run would be split between the two.
    if (!folder.resolved)
        folder.resolved = WithoutTrailingSlash(folder.override.empty() ? makeDefault() : folder.override);
    if (create && !folder.created) {
        std::error_code ec;
        // An existing folder is no error. On failure created stays false, so the path is still
        // returned and the next read tries, and logs, again.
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
    // Both fields must be reset together: a stale path would hide the override, and a stale flag
    // would leave the new folder uncreated.
    folder.resolved.reset();
    folder.created = false;
}

}  // namespace

std::string Paths::PersistentDataPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Read before Resolve, which may set the flag. The set of cleaned folders outlives overrides,
    // so switching from A to B and back to A cleans A just once.
    const bool first = !state.data.created;
    std::string path = Resolve(state.data, DefaultDataPath, true);
    // Before anyone has the path, so no write of this process is under way there.
    if (first && state.data.created && state.cleaned.insert(path).second) Files::RemoveLeftoverTemporaries(path);
    return path;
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

std::string Paths::StreamingAssetsPath() {
    // Takes no lock itself: ContentPath locks the same mutex, which is not recursive.
    return ContentPath() + "/StreamingAssets";
}

std::string Paths::GeneratedContentPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Resolve(state.generated, DefaultGeneratedContentPath, false);
}

// Paths handed out earlier are copies and do not change; callers that keep one go on using the old
// folder.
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

void Paths::SetGeneratedContentPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Override(state.generated, std::move(path));
}

}  // namespace Engine
