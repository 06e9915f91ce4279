/*
 * Exercises a camera switcher that steps through a ring of view points on a bike and keeps the
 * chosen index in the saved game settings. MakeSwitcher stores a view in a new progress document,
 * then builds the bike, the switcher and its points. The tests then compare the current index, the
 * returned point, the saved view and the indices collected in raised. Cases that run in a loop
 * must reset the application and clear raised first, because that list belongs to the fixture and
 * outlives the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/cameras/CameraTargetSwitcher.h"
#include "support/EngineFixture.h"
#include "CameraTestSupport.h"

using namespace Engine;
using Game::Scripts::Cameras::CameraTargetSwitcher;

namespace {

class CameraTargetSwitcherTest : public TestSupport::EngineTest {
protected:
    // A switcher over `count` points that wakes with the saved view.
    CameraTargetSwitcher* MakeSwitcher(int32_t count, int32_t savedView) {
        // The saved view has to be written before the switcher exists, since the switcher takes
        // its starting index from it.
        auto* progress = CameraTest::BootProgress();
        progress->GameSettings.CameraRaceView = savedView;
        Application::BuildScope scope;
        auto* bike = GameObject::Create("Bike");
        auto* s = bike->AddComponent<CameraTargetSwitcher>();
        for (int32_t i = 0; i < count; ++i) {
            auto* point = GameObject::Create("Point" + std::to_string(i));
            point->transform()->SetParent(bike->transform());
            s->m_cameraPoints.push_back(point->transform());
        }
        s->targetSwitched.Add([this](CameraTargetSwitcher*, int32_t index) { raised.push_back(index); });
        return s;
    }
    int32_t SavedView() {
        auto* service = Game::Scripts::Common::GameContext::PlayerProgressService();
        return service->Progress()->GameSettings.CameraRaceView;
    }

    std::vector<int32_t> raised;
};

TEST_F(CameraTargetSwitcherTest, MoveWrapsEitherWayAndAWholeTurnChangesNothing) {
    struct Case {
        int32_t from, amount, to;
        bool switches;
    };
    // The target is from + amount wrapped into 0..4, also for negative sums: 2 + 12 = 14 gives 4,
    // and 2 - 7 = -5 gives 0. Amounts of 0, 5 and -10 end where they began and must not raise the
    // event.
    const Case cases[] = {
        {4, 1, 0, true}, {0, -1, 4, true}, {0, 0, 0, false}, {0, 5, 0, false},
        {3, -10, 3, false}, {2, 12, 4, true}, {2, -7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.amount));
        Application::ResetForTests();
        raised.clear();
        auto* switcher = MakeSwitcher(5, c.from);
        ASSERT_EQ(switcher->currentPointIndex(), c.from);

        Transform* point = switcher->Move(c.amount);

        EXPECT_EQ(switcher->currentPointIndex(), c.to);
        EXPECT_EQ(point, switcher->GetPoint(c.to));
        EXPECT_EQ(SavedView(), c.to);
        EXPECT_EQ(raised, c.switches ? std::vector<int32_t>{c.to} : std::vector<int32_t>{});
    }
}

TEST_F(CameraTargetSwitcherTest, MoveWithoutPointsGivesNone) {
    auto* switcher = MakeSwitcher(0, 0);
    EXPECT_EQ(switcher->Move(1), nullptr);
    EXPECT_TRUE(raised.empty());
}

TEST_F(CameraTargetSwitcherTest, ASavedViewOutOfRangeIsBroughtIntoRangeAndKeptUntilAMove) {
    struct Case {
        int32_t saved, count, index;
    };
    // Out-of-range views wrap rather than clamp: 7 of 5 becomes 2 and -1 becomes 4. Without points
    // the index is 0 and the current point is null.
    const Case cases[] = {{7, 5, 2}, {5, 5, 0}, {-1, 5, 4}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + " of " + std::to_string(c.count));
        Application::ResetForTests();
        raised.clear();
        auto* switcher = MakeSwitcher(c.count, c.saved);

        EXPECT_EQ(switcher->currentPointIndex(), c.index);
        EXPECT_EQ(switcher->currentPoint(), switcher->GetPoint(c.index));
        if (c.count > 0) {
            EXPECT_NE(switcher->currentPoint(), nullptr);
        }
        // Wrapping must not write back: a saved 7 stays 7 while the index is 2, and only the move
        // below replaces it, with 3.
        EXPECT_EQ(SavedView(), c.saved);
        // Leaving here also keeps the remainder below from dividing by zero.
        if (c.count == 0) continue;

        switcher->Move(1);
        EXPECT_EQ(SavedView(), (c.index + 1) % c.count);
    }
}

TEST_F(CameraTargetSwitcherTest, GetPointRefusesIndicesOutsideTheArray) {
    auto* switcher = MakeSwitcher(2, 0);
    EXPECT_EQ(switcher->GetPoint(-1), nullptr);
    EXPECT_EQ(switcher->GetPoint(2), nullptr);
    EXPECT_NE(switcher->GetPoint(1), nullptr);
}

}  // namespace
