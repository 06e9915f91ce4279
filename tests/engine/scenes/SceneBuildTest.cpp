/*
 * Checks which scene owns the objects made while scenes load and unload, and which scene is active
 * afterwards. The fixture registers a builder for three scene names; a builder makes one object,
 * whose Spawner creates a second. Load and unload requests take effect when the runner advances a
 * frame, so the tests make requests, run frames and then look objects up by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// Makes a helper object in Awake, as scene scripts do.
class Spawner : public Behaviour {
public:
    // The owner's name goes into the new name, so the object built for Main yields "spawned by
    // Main". No scene is passed, so the engine has to choose the right one.
    void Awake() override { GameObject::Create("spawned by " + gameObject()->Name()); }
};

class SceneBuildTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::Clear();
        for (std::string name : {"Main", "Extra", "Other"})
            SceneRegistry::RegisterBuilder(name, [name](Scene) {
                GameObject::Create(name)->AddComponent<Spawner>();
            });
        SceneRegistry::SetBuildList({"Main", "Extra", "Other"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        SceneRegistry::Clear();
    }
    static Scene SceneOf(const std::string& objectName) {
        // A name that isn't found gives a default Scene, so null is not dereferenced here.
        auto* go = GameObject::Find(objectName);
        return go ? go->scene() : Scene();
    }
};

TEST_F(SceneBuildTest, ObjectsMadeInAwakeOfALoadingSceneBelongToIt) {
    auto& runner = Runner();
    SceneManager::LoadScene("Main");
    runner.RunFrames(1);
    EXPECT_EQ(SceneOf("spawned by Main").Name(), "Main");

    // Main stays active during this load, so putting new objects in the active scene would place
    // Extra's helper in Main.
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    runner.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    EXPECT_EQ(SceneOf("spawned by Extra").Name(), "Extra");

    SceneManager::UnloadSceneAsync("Extra");
    runner.RunFrames(1);
    EXPECT_EQ(GameObject::Find("spawned by Extra"), nullptr);
    EXPECT_NE(GameObject::Find("spawned by Main"), nullptr);
}

TEST_F(SceneBuildTest, SingleLoadOverSeveralScenesChangesTheActiveSceneOnce) {
    auto& runner = Runner();
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    runner.RunFrames(1);
    std::vector<std::string> changes;
    SceneManager::activeSceneChanged().Add(
        [&](Scene from, Scene to) { changes.push_back(from.Name() + "->" + to.Name()); });
    SceneManager::LoadScene("Other");
    runner.RunFrames(1);
    // One entry with an empty old name: Main is gone before Other becomes active, and Extra is not
    // made active in between.
    EXPECT_EQ(changes, (std::vector<std::string>{"->Other"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneBuildTest, UnloadRequestsInOneFrameCannotLeaveNoSceneLoaded) {
    auto& runner = Runner();
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    runner.RunFrames(1);
    Log().Clear();
    auto first = SceneManager::UnloadSceneAsync("Main");
    auto again = SceneManager::UnloadSceneAsync("Main");
    // Main is already due to go, so Extra counts as the last scene left: this request gets null
    // and logs the one error. The repeated request for Main was still accepted.
    auto last = SceneManager::UnloadSceneAsync("Extra");
    EXPECT_NE(first, nullptr);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
    runner.RunFrames(1);
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Extra");
}

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(SceneBuildTest, ObjectMadeByAnUnloadListenerLandsInTheSceneThatStays) {
    auto& runner = Runner();
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    runner.RunFrames(1);
    Ref<Counter> made;
    std::vector<std::string> events;
    SceneManager::sceneUnloaded().Add([&](Scene s) {
        events.push_back("unloaded " + s.Name());
        made = GameObject::Create("made on unload")->AddComponent<Counter>();
    });
    SceneManager::activeSceneChanged().Add([&](Scene, Scene to) { events.push_back("active " + to.Name()); });
    SceneManager::UnloadSceneAsync("Main");  // the active scene
    runner.RunFrames(3);
    // sceneUnloaded is raised before Extra is announced as active, yet the object made in that
    // listener must land in Extra.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Main", "active Extra"}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject()->scene().Name(), "Extra");
    // The object gets an update in each of the three frames, so the unload has to run before the
    // first frame's updates.
    EXPECT_EQ(made->updates, 3);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

}  // namespace
