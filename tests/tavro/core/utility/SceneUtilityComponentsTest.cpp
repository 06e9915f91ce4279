/*
 * Checks two small components that take their own object out of the scene. One logs an error
 * naming the object and the active scene, then deactivates the object; the other destroys its
 * object after a number of scaled seconds. Both need frames to run, so the fixture fixes the frame
 * time and names the active scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"
#include "tavro/core/utility/DestroyWithDelay.h"
#include "tavro/core/utility/ObsoletedPrefabComponent.h"

using namespace Tavro::Utility;

namespace {

class SceneUtilityComponentsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.25f);
        Engine::SceneManager::SetActiveScene(Engine::SceneManager::CreateScene("Track"));
    }
};

TEST_F(SceneUtilityComponentsTest, AnObsoletedObjectLogsOnceAndDeactivatesBeforeItsFirstUpdate) {
    auto* go = Engine::GameObject::Create("OldSign");
    auto* marker = go->AddComponent<ObsoletedPrefabComponent>();
    // The text is set after AddComponent and still reaches the log, so the message is built later,
    // when frames run.
    marker->comment = "use the new sign";
    EXPECT_TRUE(go->ActiveSelf());
    Runner().RunFrames(2);
    EXPECT_FALSE(go->ActiveSelf());
    ASSERT_EQ(Log().Count(Engine::LogLevel::Error), 1u);
    const auto entry = Log().Entries(Engine::LogLevel::Error)[0];
    EXPECT_EQ(entry.message, "Game object OldSign on scene Track are obsoleted: use the new sign");
    EXPECT_EQ(entry.context, "OldSign");
}

TEST_F(SceneUtilityComponentsTest, DestroyWithDelayDestroysItsObjectAfterScaledSeconds) {
    struct Case {
        float seconds;
        float timeScale;
        int framesAlive;  // 0.25 s frames in which the object is still alive after OnStart
    };
    // One frame adds 0.25 s times the scale. 3 s at scale 1 end in frame 12, leaving 11 frames
    // alive; 1 s at scale 0.5 takes 1 / 0.125 = 8 frames, leaving 7; a delay of 0 ends in the
    // first frame.
    for (Case c : {Case{3.0f, 1.0f, 11}, Case{1.0f, 0.5f, 7}, Case{0.0f, 1.0f, 0}}) {
        SetUp();
        Engine::Time::SetTimeScale(c.timeScale);
        auto* component = Engine::GameObject::Create("Wreck")->AddComponent<DestroyWithDelay>();
        EXPECT_FLOAT_EQ(component->seconds, 3.0f);
        component->seconds = c.seconds;
        // The Ref turns false once the object is destroyed, which a raw pointer could not tell.
        // The loop below depends on it.
        Engine::Ref<Engine::GameObject> go = component->gameObject();
        component->OnStart();
        int frames = 0;
        // The limit of 40 ends the loop if the object is never destroyed; the frame count then
        // fails the check below.
        while (go && frames < 40) {
            Runner().RunFrames(1);
            if (go) ++frames;
        }
        EXPECT_EQ(frames, c.framesAlive) << c.seconds << " s at scale " << c.timeScale;
        TearDown();
    }
}

}  // namespace
