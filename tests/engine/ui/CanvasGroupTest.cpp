#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// Screen (0.5, interactable) > Panel (0.5, not interactable, no rays) > Row (no group) > Button (0.8).
class CanvasGroupTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        screen = Group(UI::CreateObject("Screen"), 0.5f, true, true);
        panel = Group(UI::CreateObject("Panel", screen->transform()), 0.5f, false, false);
        row = UI::CreateObject("Row", panel->transform())->gameObject();
        button = Group(UI::CreateObject("Button", row->transform()), 0.8f, true, true);
    }
    static CanvasGroup* Group(RectTransform* rt, float alpha, bool interactable, bool blocks) {
        auto* g = rt->gameObject()->AddComponent<CanvasGroup>();
        g->SetAlpha(alpha);
        g->SetInteractable(interactable);
        g->SetBlocksRaycasts(blocks);
        return g;
    }
    struct Expected {
        std::string name;
        const GameObject* go;
        float alpha;
        bool interactable, blocks;
    };
    static void Check(const Expected& e) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(e.go), e.alpha, 1e-6f);
        EXPECT_EQ(CanvasGroup::EffectiveInteractable(e.go), e.interactable);
        EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(e.go), e.blocks);
    }
    CanvasGroup* screen = nullptr;
    CanvasGroup* panel = nullptr;
    GameObject* row = nullptr;
    CanvasGroup* button = nullptr;
};

TEST_F(CanvasGroupTest, GroupsCombineDownTheHierarchy) {
    const Expected cases[] = {
        {"screen", screen->gameObject(), 0.5f, true, true},
        {"panel", panel->gameObject(), 0.25f, false, false},
        {"row", row, 0.25f, false, false},
        {"button", button->gameObject(), 0.2f, false, false},
        {"outside any group", UI::CreateObject("Loose")->gameObject(), 1.0f, true, true},
    };
    for (const auto& e : cases) Check(e);
}

TEST_F(CanvasGroupTest, IgnoringParentGroupsEndsTheWalkUp) {
    button->SetIgnoreParentGroups(true);
    Check({"button", button->gameObject(), 0.8f, true, true});
    panel->SetIgnoreParentGroups(true);
    Check({"row", row, 0.5f, false, false});
}

TEST_F(CanvasGroupTest, DisabledGroupCountsForNothing) {
    panel->SetEnabled(false);
    Check({"button", button->gameObject(), 0.4f, true, true});
    // A disabled group that would ignore its parents does not stop the walk either.
    button->SetIgnoreParentGroups(true);
    button->SetEnabled(false);
    Check({"button", button->gameObject(), 0.5f, true, true});
}

TEST_F(CanvasGroupTest, AlphaIsClampedAndNaNIgnored) {
    struct Case {
        float set, read;
    };
    const Case cases[] = {{0.3f, 0.3f},
                          {-1.0f, 0.0f},
                          {2.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {-std::numeric_limits<float>::infinity(), 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    auto* g = UI::CreateObject("G")->gameObject()->AddComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(g->Alpha(), 1.0f);
    for (const auto& c : cases) {
        g->SetAlpha(c.set);
        EXPECT_FLOAT_EQ(g->Alpha(), c.read) << c.set;
    }
}

}  // namespace
