/*
 * Exercises the singleton base class through Solo, a component that counts its two hooks. The
 * tests create and destroy instances in different orders and check which one is registered, and
 * how often each hook ran. Destroy takes effect at the end of a frame and DestroyImmediate at
 * once, so the place of RunFrames in a test decides what it observes. A separate test checks the
 * texts for the game types.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/common/GameTypeDescription.h"
#include "game/common/Singleton.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Solo : public Game::Singleton<Solo> {
public:
    // The counters are static because they are read after the instances they describe have been
    // destroyed.
    static inline int assigned = 0;
    static inline int destroyed = 0;

protected:
    void OnInstanceAssigned() override { ++assigned; }
    void OnInstanceDestroyed() override { ++destroyed; }
};

class SingletonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Static counters outlive a test, so without this reset the exact counts would depend on
        // which tests ran before.
        Solo::assigned = Solo::destroyed = 0;
    }
};

TEST_F(SingletonTest, FirstInstanceRegistersAndDestructionUnregisters) {
    auto& runner = Runner();
    EXPECT_FALSE(Solo::HasInstance());
    auto* first = GameObject::Create("a")->AddComponent<Solo>();
    EXPECT_TRUE(Solo::HasInstance());
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(Solo::assigned, 1);
    Object::Destroy(first->gameObject());
    EXPECT_TRUE(Solo::HasInstance());  // until the end of the frame
    runner.RunFrames(1);
    EXPECT_FALSE(Solo::HasInstance());
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_EQ(Solo::destroyed, 1);
}

TEST_F(SingletonTest, SecondInstanceIsNotRegisteredAndGoesAway) {
    auto& runner = Runner();
    auto* first = GameObject::Create("a")->AddComponent<Solo>();
    auto* second = GameObject::Create("b")->AddComponent<Solo>();
    // The raw pointer cannot tell whether its object still exists, whereas the Ref turns false
    // once the object is destroyed.
    Ref<Solo> secondRef(second);
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(Solo::assigned, 1);
    runner.RunFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Solo::Instance(), first);
    EXPECT_EQ(Solo::destroyed, 0);  // the newcomer's destruction is not the registered one's
}

TEST_F(SingletonTest, NewInstanceRegistersAfterTheOldOneIsGone) {
    auto& runner = Runner();
    auto* first = GameObject::Create("a")->AddComponent<Solo>();
    // The old instance is gone before the next is created, so no frame is needed in between and
    // the newcomer registers normally.
    Object::DestroyImmediate(first->gameObject());
    auto* next = GameObject::Create("b")->AddComponent<Solo>();
    runner.RunFrames(1);
    EXPECT_EQ(Solo::Instance(), next);
    EXPECT_EQ(Solo::assigned, 2);
}

TEST_F(SingletonTest, InstanceCreatedWhileTheRegisteredOneIsBeingDestroyedTakesItsPlace) {
    auto& runner = Runner();
    struct Case {
        const char* how;
        bool wholeObject;
    };
    // The registered instance can be on its way out in two ways: only its component is marked for
    // destruction, or its whole object is.
    for (const Case& c : {Case{"component", false}, Case{"object", true}}) {
        Solo::assigned = Solo::destroyed = 0;
        auto* first = GameObject::Create("a")->AddComponent<Solo>();
        Ref<Solo> firstRef(first);
        if (c.wholeObject)
            Object::Destroy(first->gameObject());
        else
            Object::Destroy(first);
        // At this point the first instance still exists but is marked for destruction. The
        // newcomer must take over instead of being removed as a duplicate.
        auto* next = GameObject::Create("b")->AddComponent<Solo>();
        Ref<Solo> nextRef(next);
        EXPECT_EQ(Solo::Instance(), next) << c.how;
        runner.RunFrames(1);
        EXPECT_FALSE(firstRef) << c.how;
        ASSERT_TRUE(nextRef) << c.how;
        // Checked again after the frame, because the old instance's late destruction must not
        // clear a registration that now belongs to next.
        EXPECT_EQ(Solo::Instance(), next) << c.how;
        EXPECT_TRUE(Solo::HasInstance()) << c.how;
        EXPECT_EQ(Solo::assigned, 2) << c.how;
        EXPECT_EQ(Solo::destroyed, 1) << c.how;  // the old instance's own hook, not the registration's end
        // Leaves no registered instance behind, so that the next round starts empty.
        Object::DestroyImmediate(next->gameObject());
        EXPECT_FALSE(Solo::HasInstance()) << c.how;
    }
}

TEST(GameTypeDescriptionTest, Texts) {
    using Game::Scripts::Common::GameTypeDescription;
    using Game::Scripts::Levels::GameType;
    EXPECT_EQ(GameTypeDescription::GetDescription(GameType::None), "");
    EXPECT_EQ(GameTypeDescription::GetDescription(GameType::OneDeadGoOut),
              "Compete with other players, be careful, one accident and you lose. Good luck!");
    EXPECT_EQ(GameTypeDescription::GetDescription(GameType::Infinite),
              "Compete with other players, overtake cars and try to stay first. Good luck!");
}

}  // namespace
