/*
 * Checks the small camera components: spawn offsets chosen by distance, objects toggled when a
 * camera point activates, a smooth follow script and an idle shake. Components are set up inside a
 * build scope, so their fields are filled before they wake. The motion tests fix the frame time at
 * 0.05 s, which turns frame counts into known durations, and compare poses after the motion has
 * settled or stay within limits while it runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraSpawnOffsetProvider.h"
#include "game/cameras/FollowerCameraPoint.h"
#include "game/cameras/MirrorCameraSwitcher.h"
#include "game/cameras/SimpleCameraShake.h"
#include "game/cameras/SmoothFollowScript.h"
#include "support/EngineFixture.h"
#include "support/VectorAsserts.h"

using namespace Engine;
using namespace Game::Scripts::Cameras;

namespace {

using TestSupport::ExpectNear;

class CameraHelpersTest : public TestSupport::EngineTest {};

TEST_F(CameraHelpersTest, SpawnOffsetsComeFromTheFirstProviderWhoseRangeHoldsTheDistance) {
    Application::BuildScope scope;
    auto* go = GameObject::Create("Offsets");
    auto* early = go->AddComponent<RangeCameraSpawnOffsetProvider>();
    early->_fromDistance = 0.0f;
    early->_toDistance = 10.0f;
    early->_offset = {1, 0, 0};
    auto* wide = go->AddComponent<RangeCameraSpawnOffsetProvider>();
    wide->_fromDistance = 5.0f;
    wide->_toDistance = 30.0f;
    wide->_offset = {2, 0, 0};
    auto* gone = go->AddComponent<DefaultCameraSpawnOffsetProvider>();
    gone->_offset = {9, 9, 9};
    auto* combined = go->AddComponent<CombinedCameraSpawnOffsetProvider>();
    // The list is searched from the front, so its order decides where ranges overlap. `gone` is
    // destroyed below but its entry stays in the list, and the search has to pass over it: its x
    // of 9 must not turn up.
    combined->_cameraSpawnOffsetProviders = {gone, early, wide};
    combined->_defaultOffset = {3, 0, 0};
    Object::DestroyImmediate(gone);

    struct Case {
        float distance;
        float x;
    };
    // The ranges are 0 to 10 and 5 to 30 with both ends included. 7 lies in both and takes 1 from
    // the earlier entry, 10.5 lies only in the second and gives 2, and 30.5 and -1 lie in neither
    // and get the default 3. That fallback is why the combined provider accepts each of these
    // distances.
    const Case cases[] = {{0.0f, 1}, {7.0f, 1}, {10.0f, 1}, {10.5f, 2}, {30.0f, 2}, {30.5f, 3}, {-1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance));
        EXPECT_TRUE(combined->IsCanProvideOffset(c.distance));
        EXPECT_FLOAT_EQ(combined->GetOffset(c.distance).x, c.x);
    }
    EXPECT_FALSE(early->IsCanProvideOffset(10.01f));
}

TEST_F(CameraHelpersTest, AMirrorSwitcherTogglesItsObjectsWhenItsPointActivates) {
    MirrorCameraSwitcher* switcher = nullptr;
    FollowerCameraPoint* point = nullptr;
    GameObject *on = nullptr, *off = nullptr, *both = nullptr;
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Point");
        point = go->AddComponent<FollowerCameraPoint>();
        switcher = go->AddComponent<MirrorCameraSwitcher>();
        on = GameObject::Create("Mirror");
        on->SetActive(false);
        off = GameObject::Create("Dash");
        both = GameObject::Create("Both");
        switcher->_followerCameraPoint = point;
        // `both` stands in the two lists and ends up inactive, which shows that disabling is
        // applied after enabling.
        switcher->_toEnable = {on, both};
        switcher->_toDisable = {off, both};
    }

    point->OnPointActivated.Raise();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_FALSE(both->ActiveSelf());

    switcher->SetEnabled(false);
    // Switched off again by hand, so a disabled switcher that still listened would be seen turning
    // it on.
    on->SetActive(false);
    point->OnPointActivated.Raise();
    EXPECT_FALSE(on->ActiveSelf());
}

// A target at the origin facing +Z and the main camera above and ahead of it; frames of 0.05 s.
class SmoothFollowTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.05f);
        Application::BuildScope scope;
        auto* view = GameObject::Create("Camera");
        // Nothing hands the camera to the follow script; it finds the main camera by itself, as
        // the first test asserts.
        view->SetTag("MainCamera");
        camera = view->AddComponent<Camera>();
        view->transform()->SetPosition({0, 10, 10});
        target = GameObject::Create("Target")->transform();
        follow = GameObject::Create("Follow")->AddComponent<SmoothFollowScript>();
    }

    Camera* camera = nullptr;
    Transform* target = nullptr;
    SmoothFollowScript* follow = nullptr;
};

TEST_F(SmoothFollowTest, TheMainCameraSettlesBehindAndAboveTheTargetLookingAtIt) {
    ASSERT_EQ(follow->camera(), camera);
    follow->SetTarget(target);
    follow->SetDistance(3.0f).SetHeight(2.0f);

    // 200 frames are 10 s, enough for the smoothing to come within 1e-3 of its goal.
    Runner().RunFrames(200);

    // The target faces +Z, so 3 behind it is z = -3 and 2 above it is y = 2. From there the way
    // back to the origin is (0, -2, 3).
    ExpectNear(camera->transform()->Position(), {0, 2, -3}, 1e-3f);
    ExpectNear(camera->transform()->Forward(), Vector3{0, -2, 3}.Normalized(), 1e-3f);
}

TEST_F(SmoothFollowTest, TheCameraStaysAboveTheClampAndNeverBelowTheTarget) {
    struct Case {
        const char* name;
        float height;
        bool clamp;
        float expectedY;
    };
    // Height 1 would settle at y = 1, and the clamp lifts that to 4. Height -2 would settle below
    // the target, and the camera is held at the target's own 0.
    const Case cases[] = {{"clamped", 1.0f, true, 4.0f}, {"below the target", -2.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follow->SetTarget(target);
        follow->SetHeight(c.height);
        if (c.clamp) follow->SetClampYPos(4.0f);
        Runner().RunFrames(200);
        EXPECT_NEAR(camera->transform()->Position().y, c.expectedY, 1e-3f);
        // Both cases share one follow script, and a clamp left at 4 would hide the 0 expected
        // next.
        follow->_clampYPos = false;
    }
}

TEST_F(CameraHelpersTest, TheIdleShakeSwaysWithinItsAngleAndEasesBackWhenDisabled) {
    Runner().SetFrameTime(0.05f);
    SimpleCameraShake* shake = nullptr;
    Transform* view = nullptr;
    {
        Application::BuildScope scope;
        auto* go = GameObject::Create("Rig");
        view = GameObject::Create("Camera")->transform();
        view->SetParent(go->transform(), false);
        // Set before the shake wakes; this tilt is the pose it must return to when disabled.
        view->SetLocalRotation(Quaternion::Euler(10, 0, 0));
        shake = go->AddComponent<SimpleCameraShake>();
        shake->m_cameraTransform = view;
        shake->m_maxShakeAngle = {2, 3, 0};
    }
    const Quaternion rest = Quaternion::Euler(10, 0, 0);

    float largest = 0.0f;
    float movedAfterTwoSways = 0.0f;  // each sway lasts at most 1.5 s
    Quaternion atThreeSeconds;
    for (int frame = 0; frame < 100; ++frame) {
        Runner().Step();
        largest = Mathf::Max(largest, Quaternion::Angle(rest, view->LocalRotation()));
        // Frame 59 is the 60th step, so 3 s have passed, the longest that two sways can take.
        // Movement after it proves that new sways keep starting.
        if (frame == 59) atThreeSeconds = view->LocalRotation();
        if (frame > 59) {
            const float moved = Quaternion::Angle(atThreeSeconds, view->LocalRotation());
            movedAfterTwoSways = Mathf::Max(movedAfterTwoSways, moved);
        }
        if (frame < 30) continue;  // the first sway starts from the rest pose
        // The limit is the length of the angles (2, 3), the square root of 13 or about 3.61
        // degrees. It is measured from identity and not from the rest pose, because the sway
        // replaces the 10 degree tilt.
        EXPECT_LE(Quaternion::Angle(Quaternion::Identity(), view->LocalRotation()), std::sqrt(13.0f) + 1e-2f);
    }
    // Within 3.61 degrees of identity the camera is at least about 6.39 degrees from its 10 degree
    // rest pose, so a working shake passes 5.
    EXPECT_GT(largest, 5.0f);
    EXPECT_GT(movedAfterTwoSways, 0.5f);

    shake->SetEnabled(false);
    // The return to rest carries on after disabling and must be done within these 10 frames, or
    // 0.5 s.
    Runner().RunFrames(10);
    EXPECT_NEAR(Quaternion::Angle(rest, view->LocalRotation()), 0.0f, 1e-2f);
}

}  // namespace
