/*
 * Gives tests a road scene in the engine runner, with a frame time of 0.02 s, or 50 frames a
 * second. Assets are unloaded before and after each test, so edits to a loaded asset do not carry
 * over. Tests call LoadRoadScene first and then use Find, which searches the active scene.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"

namespace ContentTests {

// A road scene of the game stepped at the physics rate, with the shipped data assets loaded afresh per test.
class RoadSceneTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::UnloadAll();
        Runner().SetFrameTime(0.02f);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Resources::UnloadAll();
    }
    void LoadRoadScene(const std::string& name) {
        ASSERT_TRUE(Engine::SceneManager::CanLoad(name));
        Engine::SceneManager::LoadScene(name);
        // The result is not used because the check below names the scene that is actually active
        // if 20 frames were not enough.
        Runner().RunUntil([&] { return Engine::SceneManager::GetActiveScene().Name() == name; }, 20);
        ASSERT_EQ(Engine::SceneManager::GetActiveScene().Name(), name);
    }
    template <class T>
    static T* Find() {
        for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
};

}  // namespace ContentTests
