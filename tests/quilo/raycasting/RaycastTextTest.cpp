/*
 * Checks how a hit becomes label text, first by calling the Execute overloads directly and then
 * through casters that run the check. The fixture builds a label and a RaycastText that writes to
 * it for each test. Casting and checking are separate steps: Cast fills the hits and CallChecks
 * passes them on, so the label is read only after both have run.
 */
#include "quilo/raycasting/RaycastText.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "quilo/raycasting/QueryProbes.h"
#include "support/EngineFixture.h"

namespace {

using Engine::RaycastHit;
using Quilo::RaycastText;
using QueryProbes::Make;
using QueryProbes::ScriptedCaster;

class RaycastTextTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        text = Engine::UI::CreateObject("Label")->gameObject()->AddComponent<Engine::Text>();
        shower = Engine::GameObject::Create("Shower")->AddComponent<RaycastText>();
        shower->m_text = text;
    }
    static RaycastHit HitOn(const std::string& name, float distance) {
        RaycastHit hit;
        hit.distance = distance;
        hit.transform = Engine::GameObject::Create(name)->transform();
        return hit;
    }
    Engine::Text* text = nullptr;
    RaycastText* shower = nullptr;
};

TEST_F(RaycastTextTest, ShowsTheFirstHitsNameAndDistance) {
    std::vector<RaycastHit> hits{HitOn("Ramp", 12.345f), HitOn("Wall", 1.0f)};
    EXPECT_TRUE(shower->Execute(2, hits));
    EXPECT_EQ(text->GetText(), "Ramp, dist:12.35");
    // Text written by hand acts as a marker: it survives the next call only if that call sets
    // nothing.
    text->SetText("kept");
    EXPECT_TRUE(shower->Execute(2, hits));  // the same hit again: the text is not set
    EXPECT_EQ(text->GetText(), "kept");
    // A count of 0 clears the label although the span still holds two hits, so the count decides
    // and not the span's size.
    EXPECT_TRUE(shower->Execute(0, hits));
    EXPECT_EQ(text->GetText(), "");
    EXPECT_TRUE(shower->Execute(hits[1]));
    EXPECT_EQ(text->GetText(), "Wall, dist:1.00");
}

TEST_F(RaycastTextTest, AnEmptyHitListIsNeverRead) {
#if ENGINE_ASSERTS_ENABLED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)shower->Execute(std::span<const RaycastHit>()), "the hits hold a first hit");
#else
    EXPECT_TRUE(shower->Execute(std::span<const RaycastHit>()));
#endif
}

TEST_F(RaycastTextTest, FollowsItsTargetAndLeavesItWhenDestroyed) {
    auto& runner = Runner();
    auto* first = Make<ScriptedCaster>("First", [](ScriptedCaster& c) { c.distances = {4.0f}; });
    auto* second = Make<ScriptedCaster>("Second", [](ScriptedCaster& c) { c.distances = {}; });
    shower->m_caster = first;
    runner.RunFrames(1);  // Start registers with the first caster
    first->Cast();
    first->CallChecks();
    // The scripted cast fills in the distance alone, so the part before the comma, where the name
    // goes, is empty.
    EXPECT_EQ(text->GetText(), ", dist:4.00");
    shower->SetTarget(second);
    second->Cast();
    second->CallChecks();
    EXPECT_EQ(text->GetText(), "");
    text->SetText("kept");
    // The first caster still holds its hit at 4, so a check left registered with it would replace
    // the marker.
    first->CallChecks();
    EXPECT_EQ(text->GetText(), "kept");
    Engine::Object::DestroyImmediate(shower->gameObject());
    second->CallChecks();  // would call into the destroyed check
    EXPECT_EQ(text->GetText(), "kept");
}

}  // namespace
