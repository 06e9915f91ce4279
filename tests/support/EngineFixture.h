/*
 * Gives each test a reset engine and takes it down again afterwards. SetUp clears the engine's
 * process-wide state, points the paths at a new folder and then loads the preferences, so the
 * order of those steps matters. The headless runner isn't built until a test first asks for it,
 * and TearDown destroys it before the application is reset and the log capture ends.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Platform.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/core/Startup.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/render/Shader.h"

namespace TestSupport {

// A fresh engine per test: its own data folder, an empty preferences store, no start-up methods, the log
// captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        Engine::Platform::ResetForTests();
        Engine::QualitySettings::ResetForTests();
        Engine::Shader::ResetForTests();
        Engine::SystemInfo::ResetForTests();
        Engine::Input::ResetForTests();
        Engine::LayerMask::ResetForTests();
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does so
        // for tests within one process: process 4321 gets tavro-test-4321-1, then
        // tavro-test-4321-2.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("tavro-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                      .string();
        // A folder left by an earlier process with the same id would bring its files into this
        // test.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Engine::Paths::SetPersistentDataPath(dataDir);
        Engine::Paths::SetTemporaryCachePath(dataDir + "/cache");
        Engine::Prefs::Load();
        Engine::Startup::SetEnabled(false);
        log = std::make_unique<Engine::ScopedLogCapture>();
    }
    void TearDown() override {
        runner.reset();
        Engine::Application::ResetForTests();
        log.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(dataDir, ec);
    }
    // A fresh engine for the next row of a table, as each test starts with: the fixture's own TearDown, then
    // its own SetUp.
    void ResetEngine() {
        TearDown();
        SetUp();
    }
    // The options count on the first call of a test; later calls return the existing runner and
    // ignore them. The three start-up switches are forced off whatever the caller passes.
    Engine::HeadlessRunner& Runner(Engine::HeadlessRunner::Options options = {}) {
        options.runStartup = false;
        options.loadFirstScene = false;
        options.loadPrefs = false;
        if (!runner) runner = std::make_unique<Engine::HeadlessRunner>(options);
        return *runner;
    }
    // The first star unwraps the unique_ptr, the second the capture, so this is valid between
    // SetUp and TearDown.
    Engine::CaptureSink& Log() { return **log; }

    std::string dataDir;
    std::unique_ptr<Engine::HeadlessRunner> runner;
    std::unique_ptr<Engine::ScopedLogCapture> log;
};

}  // namespace TestSupport
