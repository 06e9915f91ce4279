/*
 * Checks how a view hands out pooled reward labels and how a single label behaves when it is
 * restarted before its fade ends. The fixture gives the view a template whose builder makes plain
 * labels, and the runner advances time in fixed frames. A shown label leaves the free list, plays
 * its animation and comes back by itself, so the tests run enough frames for a full cycle before
 * they count again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelRewardView.h"
#include "game/levels/OvertakeRewardView.h"
#include "game/ui/CanvasGroupAnimation.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;
using Game::Scripts::Levels::LevelRewardView;
using Game::Scripts::Levels::OvertakeRewardView;
using Game::Scripts::UI::CanvasGroupAnimation;

// Labels that fade in and out in 0.1 s each and stay 0.2 s; a pool of 2; frames of 0.05 s.
class LevelRewardViewTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static, as BuildLabel is, so it would still hold the labels of an earlier
        // test.
        built.clear();
        Runner().SetFrameTime(0.05f);
        Application::BuildScope scope;
        view = GameObject::Create("View")->AddComponent<LevelRewardView>();
        view->m_overtakeViewTemplate = &label;
        view->m_defaultPoolCapacity = 2;
    }
    static GameObject* BuildLabel() {
        auto* go = GameObject::Create("Label");
        auto* animation = go->AddComponent<CanvasGroupAnimation>();
        animation->m_group = go->AddComponent<CanvasGroup>();
        animation->m_animationTime = 0.1f;
        auto* v = go->AddComponent<OvertakeRewardView>();
        v->m_groupAnimation = animation;
        v->m_rewardText = go->AddComponent<Text>();
        built.push_back(go);
        return go;
    }

    static inline std::vector<GameObject*> built;  // every label made, in order
    Template label{"Label", &BuildLabel};
    LevelRewardView* view = nullptr;
};

TEST_F(LevelRewardViewTest, ThePoolGrowsPastItsCapacityAndReusesItsLabels) {
    Runner().RunFrames(1);
    EXPECT_EQ(view->LabelCount(), 2u);
    EXPECT_EQ(view->FreeLabelCount(), 2u);
    for (int32_t i = 1; i <= 3; ++i) view->ShowRewardView(i);
    EXPECT_EQ(view->LabelCount(), 3u);
    EXPECT_EQ(view->FreeLabelCount(), 0u);
    // 20 frames of 0.05 s make 1 s, well past the 0.4 s of one label: 0.1 in, 0.2 stay, 0.1 out.
    Runner().RunFrames(20);
    EXPECT_EQ(view->FreeLabelCount(), 3u);
    view->ShowRewardView(4);
    EXPECT_EQ(view->LabelCount(), 3u);
}

TEST_F(LevelRewardViewTest, ARestartedLabelFinishesOnce) {
    OvertakeRewardView* v = nullptr;
    {
        Application::BuildScope scope;
        v = BuildLabel()->GetComponent<OvertakeRewardView>();
    }
    int finished = 0;
    v->finished += [&finished](OvertakeRewardView*) { ++finished; };
    v->Hide();
    v->StartAnimation(52);
    EXPECT_EQ(v->m_rewardText->GetText(), "+52");
    Runner().RunFrames(1);
    v->StartAnimation(7);  // while fading in
    // Counted from the restart, 3 frames are 0.15 s: past the 0.1 s fade in and inside the stay,
    // which lasts until 0.3 s.
    Runner().RunFrames(3);
    ASSERT_EQ(v->m_groupAnimation->image()->Alpha(), 1.0f);
    ASSERT_EQ(finished, 0);
    v->StartAnimation(8);  // while staying, fully shown
    Runner().RunFrames(20);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(v->m_rewardText->GetText(), "+8");
    EXPECT_EQ(v->m_groupAnimation->image()->Alpha(), 0.0f);
}

TEST_F(LevelRewardViewTest, ADestroyedLabelIsSkipped) {
    Runner().RunFrames(1);
    ASSERT_EQ(view->FreeLabelCount(), 2u);
    view->ShowRewardView(1);
    view->ShowRewardView(2);
    Runner().RunFrames(20);  // both back in the pool
    ASSERT_EQ(view->FreeLabelCount(), 2u);
    Object::Destroy(built.front());
    Runner().RunFrames(1);  // freed
    // One show takes the surviving free label and the other needs a newly built one, so the count
    // is 2 again and not 3.
    view->ShowRewardView(3);
    view->ShowRewardView(4);
    EXPECT_EQ(view->LabelCount(), 2u);
    Runner().RunFrames(20);
    EXPECT_EQ(view->FreeLabelCount(), 2u);
}

}  // namespace
