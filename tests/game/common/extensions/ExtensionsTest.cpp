/*
 * Covers a mixed set of helpers for angles, raycast hits, distances, lists, camera visibility, two
 * movement coroutines and pointer checks against the UI. Most tests call a helper directly and
 * compare results, including the behaviour at list ends and on empty input. The coroutine tests
 * fix the frame time, because the expected positions follow from it. The pointer tests use their
 * own fixture with a canvas and a button.
 */
#include "game/common/extensions/Extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTestSupport.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::ExtensionsSpace::Extensions;

namespace {

class ExtensionsTest : public TestSupport::EngineTest {};

TEST_F(ExtensionsTest, AnglesWrapAndUnwrap) {
    struct Case {
        float angle, wrapped;
    };
    // Whole turns are dropped and only results above 180 are folded: 190 becomes -170 and 540
    // becomes 180. The negative side is not folded, so -181 stays as it is, while -540 loses one
    // turn and gives -180.
    for (const auto& c : {Case{180, 180}, Case{181, -179}, Case{360, 0}, Case{-181, -181}, Case{190, -170},
                          Case{540, 180}, Case{-190, -190}, Case{-540, -180}, Case{0, 0}})
        EXPECT_EQ(Extensions::WrapAngle(c.angle), c.wrapped) << c.angle;
    struct Unwrap {
        float angle, unwrapped;
    };
    // Positive angles pass through, even above 360. Negative ones are moved up, -90 to 270. Note
    // that -360 gives 360, not the 0 that adding one turn would give.
    for (const auto& c : {Unwrap{370, 370}, Unwrap{-10, 350}, Unwrap{-90, 270}, Unwrap{-360, 360}, Unwrap{0, 0}})
        EXPECT_EQ(Extensions::UnwrapAngle(c.angle), c.unwrapped) << c.angle;
}

TEST_F(ExtensionsTest, IsHitFindsAHitOnTheObjectInAnyPlace) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C");
    RaycastHit2D onA, onB;
    onA.collider = a->AddComponent<CircleCollider2D>();
    onB.collider = b->AddComponent<CircleCollider2D>();
    const RaycastHit2D hits[] = {onA, onB};
    EXPECT_TRUE(Extensions::IsHit(hits, a));
    // The second entry must be found too, so the search may not stop at the first hit.
    EXPECT_TRUE(Extensions::IsHit(hits, b));
    EXPECT_FALSE(Extensions::IsHit(hits, c));
    EXPECT_FALSE(Extensions::IsHit({}, a));
}

TEST_F(ExtensionsTest, DistanceNoYMeasuresXAndYOnly) {
    // Offsets 3 and 4 give 5. The z offset of 12 is ignored and y is counted, despite the method's
    // name.
    EXPECT_FLOAT_EQ(Extensions::GetDistanceNoY(Vector3(0, 0, 0), Vector3(3, 4, 12)), 5.0f);
    auto* go = GameObject::Create("Point");
    go->transform()->SetPosition({1, 1, -7});
    EXPECT_FLOAT_EQ(Extensions::GetDistanceNoY(*go->transform(), Vector3(4, 5, 30)), 5.0f);
}

TEST_F(ExtensionsTest, ListHelpersReturnNewLists) {
    const std::vector<std::string> pqr{"p", "q", "r"};
    // By default the list is circular: the element after the last is the first, and the one before
    // the first is the last.
    EXPECT_EQ(Extensions::NextThan(pqr, std::string("r")), "p");
    EXPECT_EQ(Extensions::NextThan(pqr, std::string("r"), false), "");
    EXPECT_EQ(Extensions::NextThan(pqr, std::string("p")), "q");
    EXPECT_EQ(Extensions::PreviousThan(pqr, std::string("p")), "r");
    EXPECT_EQ(Extensions::PreviousThan(pqr, std::string("r")), "q");
    const std::vector<std::string> pqps{"p", "q", "p", "s"};
    // The search starts at index 1, so it skips the first p and finds the one at index 2, whose
    // successor is s. Starting at 0 would give q.
    EXPECT_EQ(Extensions::NextThan(pqps, std::string("p"), true, 1), "s");
    // Without wrapping, the last element has no successor and the result is a default value. For
    // int that is 0, which a caller cannot tell from a stored 0.
    EXPECT_EQ(Extensions::NextThan(std::vector<int>{1, 2, 3}, 3, false), 0);

    const std::vector<int> numbers{1, 2, 3, 2};
    // Removes every occurrence, here the 2 at index 1 and the one at index 3.
    EXPECT_EQ(Extensions::Except(numbers, 2), (std::vector<int>{1, 3}));
    // The 4 is not in the first list and simply has no effect.
    EXPECT_EQ(Extensions::Except(std::vector<int>{1, 2, 3}, std::vector<int>{3, 4}), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers.size(), 4u);

    int a = 1, b = 2;
    const std::vector<int*> withNull{&a, nullptr, &b};
    EXPECT_EQ(Extensions::ClearNulls(withNull), (std::vector<int*>{&a, &b}));
    EXPECT_EQ(withNull.size(), 3u);
    auto* go = GameObject::Create("Doomed");
    auto* other = GameObject::Create("Kept");
    const std::vector<Ref<GameObject>> refs{go, other};
    // The vector still holds two Refs afterwards, but the one to the destroyed object counts as
    // null and is dropped.
    Object::DestroyImmediate(go);
    EXPECT_EQ(Extensions::ClearNulls(refs).size(), 1u);

    std::vector<int> empty;
    EXPECT_TRUE(Extensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(&numbers));
}

TEST_F(ExtensionsTest, AMissingElementIsLoggedAndThrown) {
    const std::vector<int> list{1, 2, 3};
    EXPECT_THROW(Extensions::NextThan(list, 7), std::out_of_range);
    EXPECT_THROW(Extensions::NextThan(list, 1, true, 1), std::out_of_range);  // searched from index 1
    EXPECT_THROW(Extensions::PreviousThan(std::vector<int>{}, 1), std::out_of_range);
    // Each of the three failed searches logs one error before it throws.
    EXPECT_EQ(Log().Count(LogLevel::Error), 3u);
    // The text must stay letter for letter the same as the logged message.
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Єлемент обязательно должен біть в массиве"));
}

TEST_F(ExtensionsTest, VisibilityIsInsideTheViewportInFrontOfTheCamera) {
    auto* camGo = GameObject::Create("Camera");
    // The overloads without a camera argument rely on this tag to find the camera.
    camGo->SetTag("MainCamera");
    auto* camera = camGo->AddComponent<Camera>();
    auto* target = GameObject::Create("Target");
    struct Case {
        Vector3 position;
        bool visible;
    };
    // The camera stays at the origin looking along positive z. One target is in view, one is
    // behind, and the other four lie 100 units to a side at a depth of only 10, well outside the
    // view.
    const Case cases[] = {
        {{0, 0, 10}, true},   {{0, 0, -10}, false},  // behind
        {{100, 0, 10}, false}, {{-100, 0, 10}, false}, {{0, 100, 10}, false}, {{0, -100, 10}, false},
    };
    for (const auto& c : cases) {
        target->transform()->SetPosition(c.position);
        const auto& t = *target->transform();
        EXPECT_EQ(Extensions::IsVisible(t), c.visible) << c.position.x << "," << c.position.y;
        EXPECT_EQ(Extensions::IsVisible(t, *camera), c.visible);
        EXPECT_EQ(Extensions::IsVisibleByPerspCam(t), c.visible) << c.position.x << "," << c.position.y;
        EXPECT_EQ(Extensions::IsVisibleByPerspCam(t, *camera), c.visible);
    }
    EXPECT_EQ(Log().Count(LogLevel::Info), 6u);  // one line per call with a camera
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "Target is visible on the screen"));
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "Target is not visible on the screen"));
}

class Host : public Behaviour {};

TEST_F(ExtensionsTest, FallDownStartsAtRestAndEndsBelowTheMinimum) {
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    // The coroutine's first step runs inside StartRoutine, so a frame goes by first to make the
    // time step it reads 0.1 s.
    runner.RunFrames(1);
    auto* go = GameObject::Create("Falling");
    auto* host = go->AddComponent<Host>();
    go->transform()->SetPosition({0, 50, 3});
    int completed = 0;
    host->StartRoutine(Extensions::IeFallDown(go->transform(), -1.0f, 1.0f, 2.0f, Action<>([&] { ++completed; })));
    const auto first = go->transform()->Position();  // the first step runs at once
    // Sideways movement is speed times frame time: 2 * 0.1 = 0.2.
    EXPECT_NEAR(first.x, 0.2f, 1e-5f);
    // Starting at rest, the first step gains a speed of 9.8 * 0.1 = 0.98 and moves 0.98 * 0.1 =
    // 0.098 down, to 49.902.
    EXPECT_NEAR(first.y, 50.0f - 9.8f * 0.1f * 0.1f, 1e-4f);
    EXPECT_EQ(first.z, 3.0f);
    // The limit of 1000 ends the test if the completion never comes.
    runner.RunUntil([&] { return completed > 0; }, 1000);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(go->transform()->Position().y, -1.0f);
    EXPECT_EQ(go->transform()->Position().z, 3.0f);
}

TEST_F(ExtensionsTest, LerpOverTimeMovesTowardTheTargetThenCompletes) {
    auto& runner = Runner();
    runner.SetFrameTime(0.25f);
    runner.RunFrames(1);
    auto* from = GameObject::Create("From");
    auto* to = GameObject::Create("To");
    to->transform()->SetPosition({8, 0, 0});
    auto* host = from->AddComponent<Host>();
    int completed = 0;
    host->StartRoutine(
        Extensions::IeLerpOverTime(from->transform(), to->transform(), 1.0f, Action<>([&] { ++completed; })));
    EXPECT_EQ(from->transform()->Position().x, 0.0f);  // fraction 0 first
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(from->transform()->Position().x, 2.0f);  // a quarter of the way
    runner.RunFrames(2);
    // Three frames of 0.25 s make 0.75 of the 1 s duration, so it may not be complete yet. The
    // fourth frame finishes it.
    EXPECT_EQ(completed, 0);
    runner.RunFrames(1);
    EXPECT_EQ(completed, 1);
    // Completion does not snap to the target: the object ends short of x = 8, so a caller needing
    // the exact position must set it.
    EXPECT_LT(from->transform()->Position().x, 8.0f);
}

// A button at (100, 100), 200 x 100, on an otherwise empty screen.
class PointerOverUITest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        ImageBox("Play", MakeCanvas("Canvas"), {100, 100, 200, 100})->gameObject()->AddComponent<Button>();
    }
    static Touch At(int32_t fingerId, Vector2 position) {
        Touch t;
        t.fingerId = fingerId;
        t.position = position;
        t.phase = TouchPhase::Began;
        return t;
    }
};

TEST_F(PointerOverUITest, AnyTouchOverTheUICountsAndTheMouseOnlyWithoutTouches) {
    // The button spans x 100 to 300 and y 100 to 200, so the first point is on it and the second
    // is well outside.
    const Vector2 over{150, 150}, beside{600, 600};
    struct Case {
        std::vector<Touch> touches;
        Vector2 mouse;
        bool expected;
    };
    const Case cases[] = {
        {{At(0, beside), At(1, over)}, beside, true},  // only the second finger is over the button
        {{At(0, over), At(1, beside)}, beside, true},
        {{At(0, beside)}, over, false},  // with touches the mouse does not count
        {{At(0, beside), At(1, {900, 50})}, beside, false},
        {{}, over, true},
        {{}, beside, false},
    };
    for (const auto& c : cases) {
        ScriptedInput::MoveMouse(c.mouse);
        Input::SetTouches(c.touches);
        // The pointer query comes after a step, so that the input scripted above is the current
        // frame's.
        Runner().Step();
        EXPECT_EQ(Extensions::IsPointerOverUIObject(), c.expected)
            << c.touches.size() << " touches, mouse at " << c.mouse.x;
    }
    // The overload with a position uses only that position: the mouse was left beside the button,
    // yet the point over it is reported.
    EXPECT_TRUE(Extensions::IsPointerOverUIObject(over));
    EXPECT_FALSE(Extensions::IsPointerOverUIObject(beside));
}

TEST_F(PointerOverUITest, NothingIsUnderThePointerWithoutAnEventSystem) {
    // The button is still there, but without a current event system the query must answer false
    // instead of using a null pointer.
    system->SetEnabled(false);
    ASSERT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(Extensions::IsPointerOverUIObject({150, 150}));
    Input::SetTouches({At(0, {150, 150})});
    Runner().Step();
    EXPECT_FALSE(Extensions::IsPointerOverUIObject());
}

}  // namespace
