/*
 * Each case boots the game as far as the scene "Garage", with or without a stored bike selection,
 * and projects the bounding boxes of the bike's body and wheels into the main camera's view. The
 * selection has to be stored before the boot starts. The bike is looked up by name under the
 * "Garage" object, so a wrong bike on show fails as a missing renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/models/ModelTestSupport.h"
#include "content/support/GameBootFixture.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace {

using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;

// The selected name is what gets stored, empty for no stored progress; shown is the child expected
// under "Garage".
struct Row { const char* label; const char* selected; const char* shown; };

class GarageShowroomTest : public ContentTests::GameBootTest, public ::testing::WithParamInterface<Row> {
protected:
    // With an empty name nothing is written. A failed ASSERT leaves only this helper, and the test
    // then goes on to its own null checks.
    void BootToGarage(const std::string& selectedBike) {
        if (!selectedBike.empty()) {
            PlayerProgressSE stored;
            stored.SelectedBike = selectedBike;
            Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
            Engine::Prefs::Save();  // the boot reads the store from disk
        }
        ASSERT_TRUE(BootUntil([](const std::string& scene) { return scene == "Garage"; }));
    }
};

// The garage shows the player's bike, a known selection or else the first, whole in the main camera's view.
TEST_P(GarageShowroomTest, TheMainCameraShowsTheSelectedBikeWhole) {
    const Row row = GetParam();
    BootToGarage(row.selected);
    auto* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* garage = Engine::GameObject::Find("Garage");
    ASSERT_NE(garage, nullptr);
    // Null would also come from a missing bike; the renderer checks below rule that out.
    EXPECT_EQ(ModelTests::At(garage, {row.shown, "Rider"}), nullptr);  // on show, nobody aboard
    const std::vector<std::vector<const char*>> parts = {{row.shown, "Model"}, {row.shown, "FrontAxle", "Wheel"},
                                                         {row.shown, "RearAxle", "Wheel"}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.back());
        auto* renderer = ModelTests::RendererAt(garage, part);
        ASSERT_NE(renderer, nullptr);
        const Engine::Bounds bounds = renderer->WorldBounds();
        // Bits 0, 1 and 2 of corner pick the sign along x, y and z: corner 5 is binary 101 and
        // gives +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vector3 e = bounds.extents;
            const Engine::Vector3 p = bounds.center + Engine::Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                                                      corner & 4 ? e.z : -e.z);
            // In view means x and y between 0 and 1. Depth is checked as well, since a point
            // behind the camera can still project into that range.
            const Engine::Vector3 v = camera->WorldToViewportPoint(p);
            EXPECT_GT(v.x, 0.0f);
            EXPECT_LT(v.x, 1.0f);
            EXPECT_GT(v.y, 0.0f);
            EXPECT_LT(v.y, 1.0f);
            EXPECT_GT(v.z, camera->NearClipPlane());
        }
    }
    runner->Quit();
}

// An unknown name must end up at the same bike as no progress at all. The labels become part of
// the test names, so they have to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Selections, GarageShowroomTest,
                         ::testing::Values(Row{"NoProgress", "", "Bike_1"}, Row{"Selected", "Bike_4", "Bike_4"},
                                           Row{"UnknownBike", "NoSuchBike", "Bike_1"}),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.label); });

}  // namespace
