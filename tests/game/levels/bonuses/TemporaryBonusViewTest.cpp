#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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
        Runner().SetFrameTime(0.25f);
        Application::BuildScope scope;
        system = GameObject::Create("Views")->AddComponent<BonusViewSystem>();
        slow = Icon(BonusType::SlowMotion);
        doubled = Icon(BonusType::DoublePoints);
        system->_temporaryBonusViews = {nullptr, slow, doubled};
    }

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
    Runner().RunFrames(6);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(slow->_canvasGroup->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(slow->transform()->LocalScale().x, 1.0f);
    config.Accept(*system);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 1.0f);
    Runner().RunFrames(7);
    EXPECT_TRUE(slow->IsAnimating());
    Runner().RunFrames(1);
    EXPECT_FALSE(slow->IsAnimating());
    EXPECT_FLOAT_EQ(slow->_canvasGroup->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(slow->_filler->FillAmount(), 0.0f);
    EXPECT_FALSE(slow->_magnet->gameObject()->ActiveSelf());
}

TEST_F(TemporaryBonusViewTest, DestroyedIconsAndIconPartsAreSkipped) {
    TemporaryBonusConfig(BonusType::SlowMotion, 2.0f).Accept(*system);
    Object::DestroyImmediate(slow->_magnet->gameObject());
    Object::DestroyImmediate(slow->_filler->gameObject());
    Object::DestroyImmediate(slow->_canvasGroup);
    Runner().RunFrames(2);  // destroyed objects are freed at the end of the first
    EXPECT_TRUE(slow->IsAnimating());
    EXPECT_FLOAT_EQ(slow->transform()->LocalScale().x, 1.0f);
    Object::DestroyImmediate(doubled->gameObject());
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
