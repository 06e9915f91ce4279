/*
 * Tests the helpers that end tweens early: KillIfValid, which acts on one handle, and TweenKiller,
 * a component that ends the tweens handed to it when it is destroyed. Counted creates the tweens
 * and records their value and completions in the fixture, which shows whether a kill also
 * completed the tween.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/extensions/tweenextensions/TweenExtensions.h"
#include "game/common/extensions/tweenextensions/TweenKiller.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::ExtensionsSpace::TweenExtensions;
using Game::Scripts::ExtensionsSpace::TweenKiller;

namespace {

class TweenExtensionsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.25f);
    }
    void TearDown() override {
        // Tween settings are global, so they are changed back for later tests.
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    Tween Counted(float duration) {
        return Tweens::Virtual(0.0f, 1.0f, duration, [this](float v) { value = v; })
            .SetRecyclable(true)
            .OnComplete([this] { ++completions; });
    }
    float value = 0.0f;
    int completions = 0;
};

TEST_F(TweenExtensionsTest, KillIfValidActsOnActiveTweensOnly) {
    Tween done = Counted(0.5f);
    // Three frames of 0.25 s run past the 0.5 s duration, so the tween has ended by itself.
    Runner().RunFrames(3);
    ASSERT_EQ(completions, 1);
    EXPECT_FALSE(TweenExtensions::IsActiveTween(done));
    // Asking for completion on a finished tween must not run its callback a second time.
    TweenExtensions::KillIfValid(done, true);
    EXPECT_EQ(completions, 1);
    TweenExtensions::KillIfValid(Tween{}, true);
    EXPECT_FALSE(TweenExtensions::IsActiveTween(Tween{}));

    Tween running = Counted(10.0f);
    EXPECT_TRUE(TweenExtensions::IsActiveTween(running));
    TweenExtensions::KillIfValid(running, true);
    EXPECT_EQ(completions, 2);
    // Killing with completion jumps to the end value and runs the callback; without the flag, as
    // below, the count stays at 2.
    EXPECT_EQ(value, 1.0f);

    running = Counted(10.0f);
    TweenExtensions::KillIfValid(running);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenExtensionsTest, TweenKillerKillsItsActiveTweensWithoutCompletingWhenDestroyed) {
    auto* go = GameObject::Create("Panel");
    auto* killer = go->AddComponent<TweenKiller>();
    Tween ended = Counted(0.25f);
    Runner().RunFrames(2);
    Tween a = Counted(10.0f);
    Tween b = Counted(10.0f);
    killer->Cache(ended);
    killer->Cache(a);
    // Caching the same tween twice must do no harm when the component goes away.
    killer->Cache(a);
    killer->Cache(b);
    // Never handed to the killer, so it has to keep running.
    Tween untouched = Counted(10.0f);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    // The single completion comes from the tween that ran out earlier; the two killed ones add
    // none.
    EXPECT_EQ(completions, 1);
}

}  // namespace
