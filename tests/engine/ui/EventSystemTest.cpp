/*
 * Checks which of several event systems counts as current while they are enabled, disabled,
 * deactivated and destroyed, and how a system finds its input module. Make builds a system with a
 * module on a new object, and the order of creation decides the expected answers.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

using namespace Engine;

namespace {

class EventSystemTest : public UiTest::Fixture {
protected:
    // The module is added after the system, so currentInputModule has to find a component that did
    // not exist when the system was added.
    static EventSystem* Make(const char* name) {
        auto* go = GameObject::Create(name);
        auto* system = go->AddComponent<EventSystem>();
        go->AddComponent<StandaloneInputModule>();
        return system;
    }
};

TEST_F(EventSystemTest, CurrentIsTheEarliestEnabled) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    EventSystem* a = Make("A");
    EventSystem* b = Make("B");
    EXPECT_EQ(EventSystem::current(), a);

    a->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), b);
    // Enabling a again puts it behind b, so b stays current until its object is deactivated.
    a->SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), b);

    b->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(EventSystem::current(), b);
}

TEST_F(EventSystemTest, DestroyedSystemIsNoLongerCurrent) {
    EventSystem* a = Make("A");
    Object::Destroy(a->gameObject());
    // The frame step lets Destroy take effect before current is read.
    Runner().Step();
    EXPECT_EQ(EventSystem::current(), nullptr);

    Make("B");
    Application::ResetForTests();  // every scene torn down
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, InputModuleOnTheSameObject) {
    EventSystem* a = Make("A");
    auto* module = a->currentInputModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, a->GetComponent<StandaloneInputModule>());
    EXPECT_FALSE(a->GetComponent<StandaloneInputModule>()->ForceModuleActive());
    auto* bare = GameObject::Create("Bare")->AddComponent<EventSystem>();
    EXPECT_EQ(bare->currentInputModule(), nullptr);
}

}  // namespace
