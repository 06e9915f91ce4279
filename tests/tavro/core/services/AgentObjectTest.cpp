/*
 * Exercises the per-type agent slot of AgentObject together with the ServiceContainer that hosts
 * the agents. ProbeAgent is a bare agent added straight to the container or canvas, while
 * PanelAgent comes from a template that the fixture registers before each test. CheckAgent and
 * CheckUIAgent fill the slot and Instance reads it back; the tests then look at where the agent's
 * object landed, whether it outlives a scene and what is left after a destruction. Runner() is
 * called at the start of each test, ahead of any container or agent call.
 */
#include "tavro/core/services/AgentObject.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tavro/core/services/ServiceContainer.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

class ProbeAgent : public Tavro::AgentObject<ProbeAgent> {};

class PanelAgent : public Tavro::AgentObject<PanelAgent> {
public:
    // The slot as this agent's own Awake sees it.
    void Awake() override {
        // The base call comes first so that the flag records the slot as the base Awake leaves it;
        // the template test expects the slot to hold this agent by then.
        AgentObject::Awake();
        sawItselfAsAgent = Instance() == this;
    }
    bool sawItselfAsAgent = false;
};

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Ref;
using Tavro::ServiceContainer;

class AgentObjectTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Engine::Resources::RegisterTemplate("Tests/PanelAgent", [] {
            auto* go = GameObject::Create("Panel");
            // The position is off the origin on purpose: if instantiating under the container
            // reset or shifted the local placement, the template test would see a different
            // vector.
            go->transform()->SetLocalPosition(Engine::Vector3(1, 2, 3));
            go->AddComponent<PanelAgent>();
            return go;
        });
    }
};

TEST_F(AgentObjectTest, TheContainerIsMadeOnceAndSurvivesSceneChanges) {
    auto& runner = Runner();
    // This lookup has to precede the first Container() call, because that call creates the object.
    EXPECT_EQ(GameObject::Find("ServiceContainer"), nullptr);
    EnterScene("Level");
    GameObject* container = ServiceContainer::Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "ServiceContainer");
    EXPECT_EQ(ServiceContainer::Container(), container);
    // The container belongs to the persistent scene even though "Level" was entered just before it
    // was made, which is why unloading "Level" further down leaves it alone.
    EXPECT_EQ(container->scene(), Engine::SceneManager::DontDestroyOnLoadScene());

    Engine::Transform* canvas = ServiceContainer::canvas();
    EXPECT_EQ(canvas->gameObject()->Name(), "ServiceCanvas");
    EXPECT_EQ(canvas->Parent(), container->transform());
    EXPECT_EQ(ServiceContainer::canvas(), canvas);
    auto* overlay = canvas->GetComponent<Engine::Canvas>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetRenderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(overlay->SortingOrder(), 32766);
    auto* scaler = canvas->GetComponent<Engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->UiScaleMode(), Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->GetScreenMatchMode(), Engine::CanvasScaler::ScreenMatchMode::Expand);
    ASSERT_NE(Engine::EventSystem::current(), nullptr) << "the canvas makes sure an event system exists";
    auto* module = Engine::EventSystem::current()->GetComponent<Engine::StandaloneInputModule>();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->ForceModuleActive());

    // The agent is made while "Level" is still loaded and checked after the unload, so finding it
    // again shows that it does not belong to that scene.
    ProbeAgent::CheckAgent();
    EnterScene("Next");
    ASSERT_TRUE(Engine::SceneManager::UnloadSceneAsync("Level"));
    runner.RunFrames(1);
    EXPECT_EQ(ServiceContainer::Container(), container);
    EXPECT_NE(ProbeAgent::Instance(), nullptr);
}

TEST_F(AgentObjectTest, ADestroyedContainerCountsAsMissing) {
    Runner();
    // The reference turns false once its object is destroyed, whereas a raw pointer would stay
    // non-null and prove nothing.
    Ref<GameObject> first = ServiceContainer::Container();
    Engine::Object::DestroyImmediate(first.Get());
    EXPECT_FALSE(first);
    GameObject* second = ServiceContainer::Container();
    // Liveness is tested rather than a difference from the first address, since a new object may
    // be given the memory of the old one.
    EXPECT_TRUE(Engine::IsAlive(second));
    EXPECT_NE(ServiceContainer::canvas(), nullptr);
    EXPECT_EQ(ServiceContainer::canvas()->Parent(), second->transform());
}

TEST_F(AgentObjectTest, CheckAgentFillsTheSlotOnceOnTheContainer) {
    Runner();
    EXPECT_EQ(ProbeAgent::Instance(), nullptr);
    EXPECT_FALSE(ProbeAgent::HasAgent());
    ProbeAgent::CheckAgent();
    ProbeAgent* agent = ProbeAgent::Instance();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(ProbeAgent::HasAgent());
    EXPECT_EQ(agent->gameObject(), ServiceContainer::Container());
    // With the slot filled a second check must add nothing, so the component count stays at 1.
    ProbeAgent::CheckAgent();
    EXPECT_EQ(ServiceContainer::Container()->GetComponents<ProbeAgent>().size(), 1u);
}

TEST_F(AgentObjectTest, ASecondAgentDestroysItselfAndLeavesItsObjectAndTheFirstAgent) {
    auto& runner = Runner();
    ProbeAgent::CheckAgent();
    ProbeAgent* first = ProbeAgent::Instance();
    Ref<GameObject> host = GameObject::Create("host");
    // Adding the component directly bypasses CheckAgent, so for a moment two agents of one type
    // exist. The slot keeps the first straight away, while the newcomer is gone only after a
    // frame. Only the component goes; its host object stays.
    Ref<ProbeAgent> second = host->AddComponent<ProbeAgent>();
    EXPECT_EQ(ProbeAgent::Instance(), first);
    runner.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(host);
    EXPECT_EQ(ProbeAgent::Instance(), first);
}

TEST_F(AgentObjectTest, DestroyingTheAgentEmptiesTheSlotAndTheNextUseMakesANewOne) {
    auto& runner = Runner();
    ProbeAgent::CheckAgent();
    ProbeAgent::Destroy(ProbeAgent::Instance());
    // The destruction requested above takes effect by the end of this frame, and only then is the
    // slot expected to be empty.
    runner.RunFrames(1);
    EXPECT_EQ(ProbeAgent::Instance(), nullptr);
    ProbeAgent::CheckAgent();
    EXPECT_NE(ProbeAgent::Instance(), nullptr);
}

TEST_F(AgentObjectTest, TheContainerCannotBeDestroyedThroughAnAgent) {
    auto& runner = Runner();
    Ref<GameObject> container = ServiceContainer::Container();
    ProbeAgent::Destroy(container.Get());
    // The delayed form must be refused as well. The run of 3 seconds goes past the 2 second delay,
    // so a destruction that had merely been postponed would be noticed.
    ProbeAgent::Destroy(container.Get(), 2.0f);
    runner.RunSeconds(3.0);
    EXPECT_TRUE(container);
    // Each refused call logs its own error, one for the immediate form and one for the delayed
    // form.
    EXPECT_EQ(Log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "It is impossible to destroy a service container!"));
    Ref<GameObject> other = GameObject::Create("other");
    // An ordinary object shows that the refusal is limited to the container: with a delay of 0.5 s
    // it is still there after 0.25 s and gone after 0.75 s.
    ProbeAgent::Destroy(other.Get(), 0.5f);
    runner.RunSeconds(0.25);
    EXPECT_TRUE(other);
    runner.RunSeconds(0.5);
    EXPECT_FALSE(other);
}

TEST_F(AgentObjectTest, AnAgentTemplateIsInstantiatedUnderTheContainerKeepingItsLocalPlacement) {
    Runner();
    EXPECT_TRUE(PanelAgent::CheckAgent("Tests/PanelAgent"));
    PanelAgent* agent = PanelAgent::Instance();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->sawItselfAsAgent);
    EXPECT_EQ(agent->transform()->Parent(), ServiceContainer::Container()->transform());
    EXPECT_EQ(agent->transform()->LocalPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(PanelAgent::CheckAgent("Tests/Nothing"));  // filled: the path is not looked at
    EXPECT_EQ(Log().Count(LogLevel::Warning), 0u);
}

TEST_F(AgentObjectTest, AMissingTemplateWarnsWithTheAgentsTypeAndPath) {
    Runner();
    EXPECT_FALSE(ProbeAgent::CheckAgent("Service/Missing"));
    EXPECT_FALSE(ProbeAgent::CheckUIAgent("Service/MissingUI"));
    // The entries come in call order, so index 0 belongs to CheckAgent and index 1 to
    // CheckUIAgent. The type is written with its namespace, and both failures leave the slot
    // empty.
    auto warnings = Log().Entries(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].message, "TavroTests::ProbeAgent: Prefab not found to path Service/Missing");
    EXPECT_EQ(warnings[1].message, "TavroTests::ProbeAgent: Prefab not found to path Service/MissingUI");
    EXPECT_EQ(ProbeAgent::Instance(), nullptr);
}

TEST_F(AgentObjectTest, InterfaceAgentsGoUnderTheCanvasLastOrFirst) {
    Runner();
    Engine::Resources::RegisterTemplate("Tests/Below", [] { return GameObject::Create("Below"); });
    Engine::Resources::RegisterTemplate("Tests/Above", [] { return GameObject::Create("Above"); });
    const auto* below = Engine::Resources::LoadTemplate("Tests/Below");
    const auto* above = Engine::Resources::LoadTemplate("Tests/Above");
    GameObject* a = ServiceContainer::InstantiateUI(*above);
    // The flag puts the new object in front of its siblings. Although it is created second, it
    // ends up as child 0, the earlier one moves to 1, and the panel agent, appended without the
    // flag, becomes child 2.
    GameObject* b = ServiceContainer::InstantiateUI(*below, true);
    EXPECT_TRUE(PanelAgent::CheckUIAgent("Tests/PanelAgent"));
    Engine::Transform* canvas = ServiceContainer::canvas();
    ASSERT_EQ(canvas->ChildCount(), 3u);
    EXPECT_EQ(canvas->GetChild(0)->gameObject(), b);
    EXPECT_EQ(canvas->GetChild(1)->gameObject(), a);
    EXPECT_EQ(canvas->GetChild(2)->gameObject(), PanelAgent::Instance()->gameObject());
    // The component goes onto the canvas object itself, not onto a new child.
    auto* ui = ServiceContainer::AddComponentUI<ProbeAgent>();
    EXPECT_EQ(ui->gameObject(), canvas->gameObject());
}

}  // namespace
}  // namespace TavroTests
