/*
 * Checks a reference that stores an engine object and presents it through another type, here the
 * plain interface ITimer. The tests put a component on a fresh game object, hand it to a
 * reference, then compare what is stored (Object, ActualType) with what the typed view says
 * (TypedObject, IsValid). A live object of the wrong type stays stored but has no typed view,
 * while a destroyed one disappears from both.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/core/GameObject.h"
#include "game/utils/EngineObjectReference.h"
#include "support/EngineFixture.h"

using Game::Scripts::Utils::EngineObjectReference;

namespace {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual float GetTimeLeft() const = 0;
};

// ITimer does not derive from the engine's object type, so moving between the two bases takes a
// run-time cast. This class makes that cast succeed, Plain and FreeTimer make it fail from either
// side.
class Timer : public Engine::Behaviour, public ITimer {
public:
    float GetTimeLeft() const override { return 1.5f; }
};

class Plain : public Engine::Behaviour {};

class FreeTimer : public ITimer {
public:
    float GetTimeLeft() const override { return 0.0f; }
};

class EngineObjectReferenceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner();
    }
};

TEST_F(EngineObjectReferenceTest, ReadsAComponentThroughTheInterfaceItImplements) {
    auto* timer = Engine::GameObject::Create("t")->AddComponent<Timer>();
    EngineObjectReference<ITimer> ref(timer);
    EXPECT_TRUE(ref.IsValid());
    EXPECT_TRUE(ref.IsTypeMatched());
    // The interface sits at its own offset inside Timer, so the expected pointer is converted
    // first.
    ASSERT_EQ(ref.TypedObject(), static_cast<ITimer*>(timer));
    EXPECT_FLOAT_EQ(ref.TypedObject()->GetTimeLeft(), 1.5f);
    EXPECT_EQ(ref.ReferenceType(), std::type_index(typeid(ITimer)));
    EXPECT_EQ(ref.ActualType(), std::type_index(typeid(Timer)));
}

TEST_F(EngineObjectReferenceTest, AComponentOfAnotherTypeIsHeldButNotValid) {
    auto* plain = Engine::GameObject::Create("p")->AddComponent<Plain>();
    EngineObjectReference<ITimer> ref(plain);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_FALSE(ref.IsTypeMatched());
    EXPECT_EQ(ref.TypedObject(), nullptr);
    EXPECT_EQ(ref.Object(), plain);
    EXPECT_EQ(ref.ActualType(), std::type_index(typeid(Plain)));
}

TEST_F(EngineObjectReferenceTest, UnsetAndDestroyedReferencesReadAsNone) {
    EngineObjectReference<ITimer> unset;
    EXPECT_FALSE(unset.IsValid());
    EXPECT_EQ(unset.TypedObject(), nullptr);
    EXPECT_FALSE(unset.ActualType().has_value());

    auto* timer = Engine::GameObject::Create("t")->AddComponent<Timer>();
    EngineObjectReference<ITimer> ref(timer);
    // Destroying the owner takes the component with it, so timer must not be used below this line.
    Engine::Object::DestroyImmediate(timer->gameObject());
    EXPECT_FALSE(ref.IsValid());
    EXPECT_EQ(ref.Object(), nullptr);
    EXPECT_EQ(ref.TypedObject(), nullptr);
    EXPECT_FALSE(ref.ActualType().has_value());
}

TEST_F(EngineObjectReferenceTest, TheUntypedHolderAcceptsAnyLiveObject) {
    auto* plain = Engine::GameObject::Create("p")->AddComponent<Plain>();
    EngineObjectReference<> ref;
    EXPECT_FALSE(ref.IsValid());
    // An empty untyped reference counts as type-matched yet not valid: validity also needs a live
    // object.
    EXPECT_TRUE(ref.IsTypeMatched());
    ref.SetObject(plain);
    EXPECT_TRUE(ref.IsValid());
    EXPECT_EQ(ref.ReferenceType(), std::type_index(typeid(Engine::Object)));

    // Through the base, the typed holder's overrides answer.
    EngineObjectReference<ITimer> typed(plain);
    const EngineObjectReference<>& base = typed;
    // The stored object is live, so the untyped answer would be true, as above; false proves
    // virtual dispatch.
    EXPECT_FALSE(base.IsValid());
    EXPECT_EQ(base.ReferenceType(), std::type_index(typeid(ITimer)));
}

TEST_F(EngineObjectReferenceTest, WritingTheTypedObjectKeepsOnlyEngineObjects) {
    auto* timer = Engine::GameObject::Create("t")->AddComponent<Timer>();
    EngineObjectReference<ITimer> ref;
    ref.SetTypedObject(timer);
    EXPECT_EQ(ref.Object(), timer);

    FreeTimer notAnEngineObject;
    ref.SetTypedObject(&notAnEngineObject);
    // The failed write clears the timer stored before instead of keeping it.
    EXPECT_EQ(ref.Object(), nullptr);
    EXPECT_EQ(ref.TypedObject(), nullptr);
}

}  // namespace
