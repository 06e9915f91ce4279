/*
 * Resets the engine's process-wide state around a test, so that nothing it stores or pins leaks
 * into the next one. SetUp makes a uniquely named temporary directory, points the data and content
 * paths into it and then clears what was loaded or saved. TearDown clears again, hands the clock
 * back to the system and deletes the directory last. A derived fixture that overrides either
 * method has to call the base version.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/math/Random.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace TavroTests {

// Each test gets its own data and content folders, an empty preferences store, a pinned clock, a release
// desktop platform, unloaded settings, default log channels and a log capture.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be writable and
        // becomes root only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-core-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        std::filesystem::create_directories(root / "content" / "data");
        Engine::Paths::SetPersistentDataPath((root / "data").string());
        Engine::Paths::SetContentPath((root / "content").string());
        Engine::Prefs::DeleteAll();
        Engine::Clock::SetFixed(Engine::DateTime(2024, 1, 2, 3, 4, 5));
        Engine::Platform::ResetForTests();
        Engine::Random::Global().InitState(Engine::Random::kDefaultSeed);
        Engine::Resources::UnloadAll();
        Tavro::TavroSettings::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
    }

    void TearDown() override {
        Tavro::TavroSettings::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
        Engine::Resources::UnloadAll();
        Engine::Prefs::DeleteAll();
        Engine::Platform::ResetForTests();
        Engine::Clock::UseSystem();
        Engine::Paths::SetPersistentDataPath("");
        Engine::Paths::SetContentPath("");
        // With the error_code overload, a failed delete can't throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes content/data/<name>.json byte for byte.
    std::filesystem::path WriteDataAsset(const std::string& name, const std::string& bytes) {
        auto path = root / "content" / "data" / (name + ".json");
        // The stream closes on return, so the caller can load the asset at once.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path;
    }

    std::filesystem::path root;
    Engine::ScopedLogCapture log;
};

}  // namespace TavroTests
