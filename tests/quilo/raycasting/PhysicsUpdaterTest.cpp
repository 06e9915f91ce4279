/*
 * Checks how PhysicsUpdater runs casters and overlappers in the pass that their update type names.
 * Components add themselves to the updater when enabled and leave it when disabled, and the
 * updater is created on demand as a single persistent object. Probes append to one shared log, so
 * a test reads the order of calls within a frame from it. Most tests run one frame to start the
 * components, then record a frame with exactly one physics step.
 */
#include "quilo/raycasting/PhysicsUpdater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "quilo/raycasting/QueryProbes.h"
#include "support/EngineFixture.h"

namespace {

using Engine::Application;
using Engine::GameObject;
using Quilo::PhysicsUpdater;
using Quilo::Shared::UpdateType;
using QueryProbes::CountingOverlapper;
using QueryProbes::Make;
using QueryProbes::PassProbe;
using QueryProbes::ScriptedCaster;

class PhysicsUpdaterTest : public TestSupport::EngineTest {
protected:
    // Registers an empty scene, so that a scene change can be made without loading content. The
    // registry is static and is cleared again after the base tear-down.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SceneRegistry::Clear();
        Engine::SceneRegistry::RegisterBuilder("Level", [](Engine::Scene) {});
        Engine::SceneRegistry::SetBuildList({"Level"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::SceneRegistry::Clear();
    }

    ScriptedCaster* Caster(const std::string& name, UpdateType type) {
        return Make<ScriptedCaster>(name, [&](ScriptedCaster& c) {
            c.m_updateType = type;
            c.log = &log;
        });
    }
    CountingOverlapper* Overlapper(const std::string& name, UpdateType type) {
        return Make<CountingOverlapper>(name, [&](CountingOverlapper& o) {
            o.m_updateType = type;
            o.log = &log;
        });
    }
    void Probe() { Make<PassProbe>("Probe", [&](PassProbe& p) { p.log = &log; }); }
    // One frame that runs exactly one physics step.
    std::vector<std::string> FrameWithOneStep() {
        // A frame as long as the fixed step makes the number of steps predictable. The log is
        // cleared just before the frame, so entries from starting the components do not count.
        Runner().SetFrameTime(Engine::Time::FixedDeltaTime());
        int64_t steps = Application::FixedStepCount();
        log.clear();
        Runner().RunFrames(1);
        EXPECT_EQ(Application::FixedStepCount(), steps + 1);
        return log;
    }
    std::vector<std::string> log;
};

// The second caster must find the existing updater and not create another. Comparing the object
// after a scene load shows that it is the same one kept alive, not a replacement under the same
// name.
TEST_F(PhysicsUpdaterTest, FirstEnabledCasterCreatesOnePersistentUpdater) {
    auto& runner = Runner();
    EXPECT_FALSE(PhysicsUpdater::HasInstance());
    Caster("a", UpdateType::PhysicsStep);
    Caster("b", UpdateType::PhysicsStep);
    ASSERT_TRUE(PhysicsUpdater::HasInstance());
    GameObject* object = PhysicsUpdater::Instance()->gameObject();
    EXPECT_EQ(object->Name(), "Quilo Physics Updater");
    // The load takes effect in the frame that follows.
    Engine::SceneManager::LoadScene("Level");
    runner.RunFrames(1);
    ASSERT_TRUE(PhysicsUpdater::HasInstance());
    EXPECT_EQ(PhysicsUpdater::Instance()->gameObject(), object);
}

TEST_F(PhysicsUpdaterTest, EachUpdateTypeRunsInItsPass) {
    struct Case {
        UpdateType type;
        std::vector<std::string> frame;
    };
    // Within a pass, casters run before overlappers. The last row uses a number that belongs to no
    // pass, and such a component simply never runs, just as with None.
    const Case cases[] = {
        {UpdateType::PhysicsStep, {"step", "cast c", "overlap o", "frame", "after frame"}},
        {UpdateType::PerFrame, {"step", "frame", "cast c", "overlap o", "after frame"}},
        {UpdateType::AfterFrame, {"step", "frame", "after frame", "cast c", "overlap o"}},
        {UpdateType::None, {"step", "frame", "after frame"}},
        {static_cast<UpdateType>(3), {"step", "frame", "after frame"}},
    };
    for (const Case& c : cases) {
        runner.reset();
        Application::ResetForTests();
        Probe();
        // The overlapper is created before the caster on purpose, so the expected "cast c" before
        // "overlap o" cannot come from the order of creation.
        Overlapper("o", c.type);
        Caster("c", c.type);
        Runner().RunFrames(1);  // the first frame starts the components
        EXPECT_EQ(FrameWithOneStep(), c.frame) << static_cast<int>(c.type);
    }
}

// Removal swaps the last entry into the gap instead of shifting the rest: a, b, c without a
// becomes c, b. Order of execution is therefore not stable once something is removed.
TEST_F(PhysicsUpdaterTest, RemovalMovesTheLastEntryIntoTheFreedSlot) {
    auto* a = Caster("a", UpdateType::PhysicsStep);
    Caster("b", UpdateType::PhysicsStep);
    Caster("c", UpdateType::PhysicsStep);
    Runner().RunFrames(1);
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast a", "cast b", "cast c"}));
    a->SetEnabled(false);
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast c", "cast b"}));
}

// The list accepts duplicates. Enabling added the caster once and the explicit call adds it again;
// each Remove takes out a single entry. Removing from a list that does not hold the caster changes
// nothing.
TEST_F(PhysicsUpdaterTest, ACasterAddedTwiceRunsTwiceUntilOneRemoval) {
    auto* a = Caster("a", UpdateType::PerFrame);
    PhysicsUpdater::Instance()->Add(a);
    Runner().RunFrames(1);
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast a", "cast a"}));
    PhysicsUpdater::Instance()->Remove(a);
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast a"}));
    PhysicsUpdater::Instance()->RemoveFrom(a, UpdateType::AfterFrame);  // not listed there: nothing
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast a"}));
}

TEST_F(PhysicsUpdaterTest, ASecondUpdaterDestroysItsOwnObject) {
    auto& runner = Runner();
    // Instance() creates the updater when there is none, so the one placed by hand below is the
    // second and has to give way.
    PhysicsUpdater* first = PhysicsUpdater::Instance();
    GameObject* second = GameObject::Create("Placed updater");
    second->AddComponent<PhysicsUpdater>();
    runner.RunFrames(1);
    EXPECT_EQ(GameObject::Find("Placed updater"), nullptr);
    EXPECT_EQ(PhysicsUpdater::Instance(), first);
}

// HasInstance only looks, whereas Instance() creates. Disabling must use the former, otherwise a
// component disabled after the updater is gone would bring a new one to life.
TEST_F(PhysicsUpdaterTest, DisablingWithoutAnUpdaterCreatesNone) {
    auto* a = Caster("a", UpdateType::PhysicsStep);
    Engine::Object::DestroyImmediate(PhysicsUpdater::Instance()->gameObject());
    EXPECT_FALSE(PhysicsUpdater::HasInstance());
    a->SetEnabled(false);
    EXPECT_FALSE(PhysicsUpdater::HasInstance());
    a->SetEnabled(true);
    EXPECT_TRUE(PhysicsUpdater::HasInstance());
}

TEST_F(PhysicsUpdaterTest, AComponentRemovedDuringAPassDoesNotRun) {
    auto* a = Caster("a", UpdateType::PhysicsStep);
    auto* b = Caster("b", UpdateType::PhysicsStep);
    Caster("c", UpdateType::PhysicsStep);
    auto* d = Caster("d", UpdateType::PhysicsStep);
    Runner().RunFrames(1);
    // Set after the first frame, so the removals happen only during the recorded pass. The list a,
    // b, c, d becomes a, d, c when b leaves, then a, c when d leaves. The running pass must go by
    // the list as it now stands: c moves to the second slot and runs exactly once.
    a->onCast = [&] {
        b->SetEnabled(false);  // d moves into b's slot
        d->SetEnabled(false);
    };
    EXPECT_EQ(FrameWithOneStep(), (std::vector<std::string>{"cast a", "cast c"}));
}

}  // namespace
