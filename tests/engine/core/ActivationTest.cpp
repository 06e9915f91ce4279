/*
 * Checks that an object which has already woken comes back enabled after a template builder
 * switches it off. A counting behaviour records its hook calls, and the test compares the counts
 * around an instantiation, with the reactivation either inside the builder or after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

class Counted : public Behaviour {
public:
    int awakes = 0, enables = 0, disables = 0, updates = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
};

using ActivationTest = TestSupport::EngineTest;

// A builder that toggles an object which already woke: it must come back enabled.
TEST_F(ActivationTest, AwokenObjectReactivatedDuringABuildIsEnabledAgain) {
    auto& runner = Runner();
    auto* existing = GameObject::Create("existing")->AddComponent<Counted>();
    runner.RunFrames(1);
    struct Case {
        const char* name;
        bool reactivateInBuild;
    };
    const Case cases[] = {{"off and on inside the build", true}, {"off inside, on after the build", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int enablesBefore = existing->enables;
        // The flag is copied into the builder, but existing is reached by reference.
        Resources::RegisterTemplate("Toggler", [&, inBuild = c.reactivateInBuild] {
            existing->gameObject()->SetActive(false);
            if (inBuild) existing->gameObject()->SetActive(true);
            return GameObject::Create("toggler");
        });
        Resources::Instantiate("Toggler");
        if (!c.reactivateInBuild) existing->gameObject()->SetActive(true);
        // The object goes off and on once in both cases, so exactly one enable is due.
        EXPECT_EQ(existing->enables, enablesBefore + 1);
        EXPECT_TRUE(existing->IsActiveAndEnabled());
        int updatesBefore = existing->updates;
        runner.RunFrames(2);
        // One update per frame; an object listed twice for updates would gain 4 here.
        EXPECT_EQ(existing->updates, updatesBefore + 2);
    }
    EXPECT_EQ(existing->awakes, 1);
}

}  // namespace
