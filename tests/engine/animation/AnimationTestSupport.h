/*
 * Shared ground for the animation tests: a small object tree with an animator on top, shortcuts
 * for one-clip controllers and straight curves, and a receiver that records events. The fixture
 * builds the tree anew before each test, and curve paths such as "Panel/Icon" are relative to the
 * root that carries the animator.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace AnimationTest {

// Records the animation events its object's animator delivers.
class EventLog : public Engine::Behaviour, public Engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent& e) override {
        names.push_back(e.functionName);
        // Runs after the name is stored, because a callback may destroy the object this receiver
        // belongs to.
        if (onEvent) onEvent(e);
    }
    std::vector<std::string> names;
    std::function<void(const Engine::AnimationEvent&)> onEvent;
};

// A root "Root" with the animator, a child "Panel" with a canvas group and a grandchild "Panel/Icon".
class Fixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = Engine::GameObject::Create("Root");
        panel = Engine::GameObject::Create("Panel");
        panel->SetParent(root, false);
        group = panel->AddComponent<Engine::CanvasGroup>();
        icon = Engine::GameObject::Create("Icon");
        icon->SetParent(panel, false);
        animator = root->AddComponent<Engine::Animator>();
    }

    // One state playing the clip.
    static std::shared_ptr<Engine::AnimatorController> Single(std::shared_ptr<Engine::AnimationClip> clip) {
        auto c = std::make_shared<Engine::AnimatorController>("Single");
        // The only state is also the starting one, so the clip plays without a parameter or
        // transition.
        c->AddState("Play", std::move(clip));
        return c;
    }
    static Engine::AnimationCurve Line(float from, float to, float seconds = 1.0f) {
        return Engine::AnimationCurve::Linear(0.0f, from, seconds, to);
    }

    // Plain pointers into the scene: they aren't cleared when a test destroys the objects, so
    // don't use them after that.
    Engine::GameObject* root = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::GameObject* icon = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Animator* animator = nullptr;
};

}  // namespace AnimationTest
