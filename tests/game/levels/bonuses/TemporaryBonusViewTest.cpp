/*
 * Checks the timer icons that appear while a temporary bonus runs. A bonus config is accepted by
 * the view system, which starts the icon of the matching type; the icon then fades in, shrinks to
 * normal size, flies to its magnet and empties its filler as scaled time passes. The tests count
 * frames of a known length, so every expected value follows from elapsed time over duration. They
 * also cover restarting, hiding all icons at once and losing parts of an icon midway.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/levels/bonuses/BonusConfig.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/TemporaryBonusView.h"
#include "support/EngineFixture.h"

using namespace Engine;
using namespace Game::Scripts::Levels;

namespace {

// Two timer icons, for slow motion and double points, in frames of 0.25 s.
class TemporaryBonusViewTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A quarter of a second is exact in binary, so sums of frame times reach a duration such
        // as 2.0 without rounding error.
        Runner().SetFrameTime(0.25f);
        Application::BuildScope scope;
        system = GameObject::Create("Views")->AddComponent<BonusViewSystem>();
        slow = Icon(BonusType::SlowMotion);
        doubled = Icon(BonusType::DoublePoints);
        // The first slot is null on purpose: the system has to pass over empty entries both when
        // it looks for a type and when it hides every icon.
        system->_temporaryBonusViews = {nullptr, slow, doubled};
    }

    // Builds an icon with all its parts linked. The magnet is a separate object, not a child of
    // the icon, and starts inactive so that a test can see the icon switch it on.
    TemporaryBonusView* Icon(BonusType type) {
        RectTransform* rect = UI::CreateObject("Icon");
        auto* view = rect->gameObject()->AddComponent<TemporaryBonusView>();
        view->_bonusType = type;
        view->_rectTransformSelf = rect;
        view->_canvasGroup = rect->gameObject()->AddComponent<CanvasGroup>();
        view->_filler = UI::CreateObject("Filler", rect)->gameObject()->AddComponent<Image>();
        view->_magnet = UI::CreateObject("Magnet");
        view->_magnet->SetAnchoredPosition({100.0f, 0.0f});
        view->_magnet->gameObject()->SetActive(false);
        return view;
    }

    BonusViewSystem* system = nullptr;
    TemporaryBonusView* slow = nullptr;
    TemporaryBonusView* doubled = nullptr;
};

TEST_F(TemporaryBonusViewTest, ASecondPickUpRestartsTheIconAndItEndsAfterItsDurationInScaledTime) {
    TemporaryBonusConfig config(BonusType::SlowMotion, 2.0f);
    config.Accept(*system);
    EXPECT_TRUE(slow->IsAnimating());
    EXPECT_FALSE(doubled->IsAnimating());
    EXPECT_TRUE(slow->_magnet->gameObject()->ActiveSelf());
    // Six frames are 1.5 s of 2 s, which leaves 0.25 of the filler. Fade and scaling have finished
    // by then.
    Runner().RunFrames(6);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(slow->_canvasGroup->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(slow->transform()->LocalScale().x, 1.0f);
    config.Accept(*system);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 1.0f);
    // Seven frames after the restart are 1.75 s, still short of 2 s. Had the second pick-up not
    // reset the clock, the icon would have ended two frames after it.
    Runner().RunFrames(7);
    EXPECT_TRUE(slow->IsAnimating());
    Runner().RunFrames(1);
    EXPECT_FALSE(slow->IsAnimating());
    EXPECT_FLOAT_EQ(slow->_canvasGroup->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 0.0f);
    EXPECT_FALSE(slow->_magnet->gameObject()->ActiveSelf());
}

TEST_F(TemporaryBonusViewTest, AtHalfTimeScaleTheIconFadesGrowsAndFliesByScaledFrameTime) {
    struct Frame {
        int frames;  // run before the check
        float alpha;
        float scale;
        float x;  // anchored, flying from 0 to the magnet at 100
        float fill;
    };
    // Scaled frames of 0.125 s: each closes half the gap to the magnet.
    const Frame frames[] = {
        {1, 0.25f, 1.75f, 50.0f, 0.9375f},
        {1, 0.5f, 1.5f, 75.0f, 0.875f},
        {2, 1.0f, 1.0f, 93.75f, 0.75f},
    };
    Time::SetTimeScale(0.5f);
    // Spawn point and magnet share the height 20, so only x changes during the flight and y can be
    // checked as a constant.
    slow->_spawnPosition = {0.0f, 20.0f};
    slow->_magnet->SetAnchoredPosition({100.0f, 20.0f});
    TemporaryBonusConfig(BonusType::SlowMotion, 2.0f).Accept(*system);
    EXPECT_EQ(slow->_rectTransformSelf->AnchoredPosition(), Vector2(0.0f, 20.0f));
    int run = 0;
    for (const Frame& f : frames) {
        Runner().RunFrames(f.frames);
        run += f.frames;
        EXPECT_FLOAT_EQ(slow->_canvasGroup->Alpha(), f.alpha) << run;
        EXPECT_FLOAT_EQ(slow->transform()->LocalScale().x, f.scale) << run;
        EXPECT_FLOAT_EQ(slow->transform()->LocalScale().y, f.scale) << run;
        EXPECT_EQ(slow->_rectTransformSelf->AnchoredPosition(), Vector2(f.x, 20.0f)) << run;
        EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), f.fill) << run;
    }
    Runner().RunFrames(11);  // 15 frames: 1.875 s of scaled time
    EXPECT_TRUE(slow->IsAnimating());
    Runner().RunFrames(1);
    EXPECT_FALSE(slow->IsAnimating());
}

TEST_F(TemporaryBonusViewTest, DestroyedIconsAndIconPartsAreSkipped) {
    TemporaryBonusConfig(BonusType::SlowMotion, 2.0f).Accept(*system);
    Object::DestroyImmediate(slow->_magnet->gameObject());
    Object::DestroyImmediate(slow->_filler->gameObject());
    Object::DestroyImmediate(slow->_canvasGroup);
    Runner().RunFrames(2);  // destroyed objects are freed at the end of the first
    EXPECT_TRUE(slow->IsAnimating());
    // The two frames add up to 0.5 s, the whole scaling time, so the icon kept animating without
    // its magnet, filler and canvas group.
    EXPECT_FLOAT_EQ(slow->transform()->LocalScale().x, 1.0f);
    Object::DestroyImmediate(doubled->gameObject());
    // This frame frees the destroyed icon while the system's list still refers to it. Both the
    // lookup by type and the removal below then meet that dead entry.
    Runner().Step();
    TemporaryBonusConfig(BonusType::DoublePoints, 5.0f).Accept(*system);
    system->RemoveAllView();
    EXPECT_FALSE(slow->IsAnimating());
}

TEST_F(TemporaryBonusViewTest, InstantBonusesShowNothingAndRemoveAllHidesEveryIcon) {
    InstantBonusConfig(BonusType::Points500).Accept(*system);
    EXPECT_FALSE(slow->IsAnimating());
    EXPECT_FALSE(doubled->IsAnimating());
    TemporaryBonusConfig(BonusType::DoublePoints, 5.0f).Accept(*system);
    TemporaryBonusConfig(BonusType::SlowMotion, 6.0f).Accept(*system);
    system->RemoveAllView();
    EXPECT_FALSE(slow->IsAnimating());
    EXPECT_FALSE(doubled->IsAnimating());
    EXPECT_FALSE(doubled->_magnet->gameObject()->ActiveSelf());
}

}  // namespace
