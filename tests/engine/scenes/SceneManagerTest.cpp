/*
 * Checks how scenes are loaded, unloaded, created and made active, and in what order this is
 * reported. The Marker on each built root object and the fixture's three SceneManager listeners
 * write to one shared list, events, so object callbacks and scene events can be compared as a
 * single sequence. Tests that care about one step run the frames before it first, clear the list,
 * then act and compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Marker : public Behaviour {
public:
    // Shared by all markers because builders create them without access to the fixture. While it
    // is null, markers record nothing.
    static inline std::vector<std::string>* log = nullptr;
    void Awake() override {
        if (log) log->push_back("Awake " + gameObject()->Name());
    }
    void OnDestroy() override {
        if (log) log->push_back("OnDestroy " + gameObject()->Name());
    }
};

class SceneManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::Clear();
        for (std::string name : {"Boot", "Menu", "Level", "Overlay"})
            SceneRegistry::RegisterBuilder(name, [name](Scene) {
                GameObject::Create(name + " root")->AddComponent<Marker>();
            });
        // The position in this list is the build index, counted from zero: Level gets 2.
        SceneRegistry::SetBuildList({"Boot", "Menu", "Level", "Overlay"});
        Marker::log = &events;
        SceneManager::sceneLoaded().Add([this](Scene s, LoadSceneMode m) {
            events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        SceneManager::sceneUnloaded().Add([this](Scene s) { events.push_back("unloaded " + s.Name()); });
        SceneManager::activeSceneChanged().Add(
            [this](Scene a, Scene b) { events.push_back("active " + a.Name() + "->" + b.Name()); });
    }
    void TearDown() override {
        // The pointer is static and outlives the fixture that owns events, so it has to be reset.
        // Doing this first also means objects destroyed by the base teardown write nothing.
        Marker::log = nullptr;
        EngineTest::TearDown();
        SceneRegistry::Clear();
    }
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesAndRaisesEventsInOrder) {
    auto& runner = Runner();
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(events.empty());  // completes at the next frame
    runner.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    events.clear();
    SceneManager::LoadScene("Level");
    runner.RunFrames(1);
    // The old scene is taken down completely before the new one is built, so the old name in the
    // active event is empty. The loaded event comes last, when the new objects are awake and the
    // scene is active.
    EXPECT_EQ(events, (std::vector<std::string>{"OnDestroy Menu root", "unloaded Menu", "Awake Level root",
                                                "active ->Level", "loaded Level single"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
    auto& runner = Runner();
    SceneManager::LoadScene("Menu");
    runner.RunFrames(1);
    events.clear();
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    runner.RunFrames(1);
    // No active entry may appear here, as Menu keeps that role.
    EXPECT_EQ(events, (std::vector<std::string>{"Awake Overlay root", "loaded Overlay additive"}));
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    auto op = SceneManager::UnloadSceneAsync("Overlay");
    ASSERT_TRUE(op);
    runner.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto& runner = Runner();
    SceneManager::LoadScene("Menu");
    runner.RunFrames(1);
    // Loading covers the range up to 0.9 in equal steps, so three frames give 0.3, 0.6 and 0.9.
    // The last tenth belongs to activation.
    SceneManager::SetLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    // Has to be set before the loading frames run, or the scene would activate once they are done.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        runner.RunFrames(1);
        progress.push_back(op->Progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);  // held while activation is withheld
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    int completed = 0;
    op->completed.Add([&](AsyncOperation*) { ++completed; });
    op->SetAllowSceneActivation(true);
    // Activation waits for a frame even though loading finished long ago. That frame also moves
    // progress to 1 and calls completed once.
    runner.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
}

TEST_F(SceneManagerTest, MissingScenesAreRefusedWithAnError) {
    Runner();
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // The build list has four entries, so index 42 is out of range. It adds the second error; the
    // unknown name above gave the first.
    SceneManager::LoadScene(42);
    EXPECT_EQ(Log().Count(LogLevel::Error), 2u);
    EXPECT_FALSE(SceneManager::CanLoad("Nowhere"));
    EXPECT_TRUE(SceneManager::CanLoad("Level"));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesSingleLoads) {
    auto& runner = Runner();
    SceneManager::LoadScene("Menu");
    runner.RunFrames(1);
    auto* keeper = GameObject::Create("keeper");
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(keeper->transform());
    Object::DontDestroyOnLoad(child);  // moves the whole root
    // After the loads, the Refs tell whether the objects still exist, which raw pointers cannot.
    Ref<GameObject> keeperRef(keeper), childRef(child);
    for (auto name : {"Level", "Menu"}) {
        SceneManager::LoadScene(name);
        runner.RunFrames(1);
    }
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(keeper->scene(), SceneManager::DontDestroyOnLoadScene());
    // The scene that holds keeper is not counted, only Menu is.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneManagerTest, RuntimeSceneIsEmptyLoadedAndCanBecomeActive) {
    auto& runner = Runner();
    SceneManager::LoadScene("Menu");
    runner.RunFrames(1);
    Scene hidden = SceneManager::CreateScene("Hidden");
    ASSERT_TRUE(hidden.IsValid());
    EXPECT_TRUE(hidden.IsLoaded());
    EXPECT_EQ(hidden.RootCount(), 0);
    // A scene made at run time has no place in the build list, hence -1. Reusing its name is
    // refused with an invalid Scene.
    EXPECT_EQ(hidden.BuildIndex(), -1);
    EXPECT_FALSE(SceneManager::CreateScene("Hidden").IsValid());
    events.clear();
    // Takes effect at once: the event is raised and new objects go to the scene with no frame run
    // in between.
    EXPECT_TRUE(SceneManager::SetActiveScene(hidden));
    EXPECT_EQ(events, (std::vector<std::string>{"active Menu->Hidden"}));
    auto* go = GameObject::Create("made here");
    EXPECT_EQ(go->scene(), hidden);
}

}  // namespace
