/*
 * Tests a helper that runs an action after a delay, as a coroutine on an owner component. The
 * fixture supplies an owner, frames of 0.1 s and a call counter, so delays can be checked by
 * counting frames. Covered are the timing, the ways a pending call is cancelled, and the rejected
 * arguments.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/common/extensions/CoroutineExtensions.h"
#include "support/EngineFixture.h"

using Game::Scripts::CoroutineExtensions;

namespace {

class Owner : public Engine::Behaviour {};

class DelayedCallTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        calls = 0;
        owner = Engine::GameObject::Create("owner")->AddComponent<Owner>();
    }
    Owner* owner = nullptr;
    int calls = 0;
};

TEST_F(DelayedCallTest, ZeroSecondsCallsOnALaterFrameNotDuringTheCall) {
    CoroutineExtensions::DelayedCall(owner, 0.0f, [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    Runner().RunFrames(1);
    EXPECT_EQ(calls, 1);
    // Further frames show that the action runs once and does not repeat.
    Runner().RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, WaitsScaledGameTime) {
    struct Case {
        float timeScale;
        int framesUntilCall;  // 0.1 s frames; -1: not within 20 frames
    };
    // The delay is 0.5 s of scaled time. At scale 1 five frames of 0.1 s reach it. At scale 2 each
    // frame counts 0.2 s, so the third passes it with 0.6. At scale 0 time stands still and the
    // loop stops at its limit of 20.
    for (Case c : {Case{1.0f, 5}, Case{2.0f, 3}, Case{0.0f, -1}}) {
        // Sets the counter back to 0 and creates a new owner for each round.
        SetUp();
        Engine::Time::SetTimeScale(c.timeScale);
        CoroutineExtensions::DelayedCall(owner, 0.5f, [this] { ++calls; });
        int frames = 0;
        while (calls == 0 && frames < 20) {
            Runner().RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(calls == 0 ? -1 : frames, c.framesUntilCall) << "time scale " << c.timeScale;
        TearDown();
    }
}

// Three calls are cancelled in different ways: by stopping the routine, by deactivating the
// owner's object and by destroying it.
TEST_F(DelayedCallTest, StoppingOrLosingTheOwnerCancelsTheCall) {
    auto handle = CoroutineExtensions::DelayedCall(owner, 0.2f, [this] { ++calls; });
    owner->StopRoutine(handle);

    auto* other = Engine::GameObject::Create("other")->AddComponent<Owner>();
    CoroutineExtensions::DelayedCall(other, 0.2f, [this] { ++calls; });
    other->gameObject()->SetActive(false);

    auto* doomed = Engine::GameObject::Create("doomed")->AddComponent<Owner>();
    CoroutineExtensions::DelayedCall(doomed, 0.2f, [this] { ++calls; });
    Engine::Object::Destroy(doomed->gameObject());

    // Ten frames make 1 s, well beyond the 0.2 s delay, so a call that survived would have been
    // counted.
    Runner().RunFrames(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallTest, NeedsAComponentAndAnAction) {
    EXPECT_THROW(CoroutineExtensions::DelayedCall(nullptr, 1.0f, [] {}), std::invalid_argument);
    // An empty action is refused at once, not when the delay has passed.
    EXPECT_THROW(CoroutineExtensions::DelayedCall(owner, 1.0f, Engine::Action<>()), std::invalid_argument);
}

}  // namespace
