#pragma once
#include <string>

namespace Engine {

// The game's folders, without a trailing slash. The persistent-data and temporary-cache folders are
// created on first use. Thread-safe.
class Paths {
public:
    // $TAVRO_MOTO_DATA, else the user's data folder for the game (on Linux by the XDG rules, where an empty
    // variable counts as unset), else a private folder made for the run under the temporary folder. When a
    // folder is first used, the temporary files that crashed atomic writes left in it are removed.
    static std::string PersistentDataPath();
    // A "tavro-moto-cache" folder under the system's temporary folder.
    static std::string TemporaryCachePath();
    // The shipped content: $TAVRO_MOTO_CONTENT, else the content folder of the build.
    static std::string ContentPath();
    // The content shipped as loose files rather than packed data: ContentPath() + "/StreamingAssets".
    static std::string StreamingAssetsPath();
    // The content made at build time (the synthesised sounds), consulted after ContentPath(): the build's
    // generated-content folder. Never created.
    static std::string GeneratedContentPath();

    // Overrides (--data-dir, tests); an empty path goes back to the default.
    static void SetPersistentDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    static void SetContentPath(std::string path);
    static void SetGeneratedContentPath(std::string path);
};

}  // namespace Engine
