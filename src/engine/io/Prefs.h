#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The key-value preferences store: ints, floats and strings, kept in memory and written to
// PersistentDataPath()/"prefs.json" by Save(). Each key holds one type: setting it with another type
// replaces it, and reading it as another type gives the default. Reads and writes are thread-safe;
// Save and Load belong to the main thread.
class Prefs {
public:
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the whole store atomically; false (logged) when the file could not be written, and the
    // file on disk is then unchanged.
    static bool Save();
    // Replaces the store with the file's content. A file that cannot be read is moved aside to
    // "prefs.json.unreadable", an error is logged, and the store starts empty.
    static void Load();
    // Completed saves since start.
    static int32_t SaveCount();
    static std::string FilePath();
};

}  // namespace Engine
