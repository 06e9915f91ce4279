/*
 * Drives three pointer widgets with scripted fingers on a canvas and checks what they report: drag
 * offsets, press and release callbacks, and a wheel's rotation. A test adds its widget to the
 * shared centred image, registers lambdas that collect the reports in vectors or counters, then
 * plays one frame per touch call. Touches turns positions into touch records, hands them to Input
 * and steps the runner, so whatever that frame raises has been collected when the call returns. A
 * finger has to begin on the image before it moves or ends, and the stored positions carry its
 * movement from frame to frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/events/Action.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTestSupport.h"
#include "game/boot/TouchesCache.h"
#include "game/ui/UICallbacks.h"
#include "game/ui/UIDragSender.h"
#include "game/ui/UIRotatable.h"

using namespace Engine;
using Game::Scripts::UI::UICallbacks;
using Game::Scripts::UI::UIDragSender;
using Game::Scripts::UI::UIRotatable;

namespace {

// An overlay canvas over the 1920 x 1080 screen with a 400 x 400 image centred on it, fingers driven
// through scripted touches, frames of 0.05 s.
class PointerWidgetsTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        // The tween settings are global, so TearDown sets other flags before the base fixture goes
        // down.
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.05f);
        GameObject::Create("Touches")->AddComponent<Marwendi::TouchesCache>();
        RectTransform* canvas = MakeCanvas("Canvas");
        widget = ImageBox("Widget", canvas, {760, 340, 400, 400})->gameObject();
        // The box spans 760 to 1160 by 340 to 740, so its middle is (960, 540). With the pivot in
        // the middle the anchored position names that point, and a rotation turns the image about
        // its own centre.
        widget->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        widget->GetComponent<RectTransform>()->SetAnchoredPosition({960, 540});
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        EventFixture::TearDown();
    }

    // One frame with the given fingers at their positions; each touch's movement since the last frame is filled in.
    void Touches(std::vector<std::pair<TouchPhase, Vector2>> fingers) {
        std::vector<Touch> touches;
        for (size_t i = 0; i < fingers.size(); ++i) {
            Touch t;
            // The id is the finger's place in the list, so a finger has to keep its index while it
            // is down; finger 0 cannot be left out while finger 1 stays.
            t.fingerId = static_cast<int32_t>(i);
            t.phase = fingers[i].first;
            t.position = fingers[i].second;
            auto last = lastPositions.find(t.fingerId);
            // Began is tested apart from the lookup because the position of an earlier press may
            // still be stored. A later frame gets the difference, for example 970 - 960 = 10 in x.
            t.deltaPosition = t.phase == TouchPhase::Began || last == lastPositions.end() ? Vector2::Zero()
                                                                                          : t.position - last->second;
            lastPositions[t.fingerId] = t.position;
            touches.push_back(t);
        }
        Input::SetTouches(touches);
        Runner().Step();
    }
    void One(TouchPhase phase, Vector2 p) { Touches({{phase, p}}); }
    void NoTouches() {
        // With the positions forgotten, a finger that comes back starts with zero movement
        // whatever its phase.
        lastPositions.clear();
        Lift();
    }

    GameObject* widget = nullptr;
    std::map<int32_t, Vector2> lastPositions;
};

// --- UIDragSender ---

struct DragCase {
    std::string name;
    bool swapAxis;
    Vector2 scale;
    bool sendDelta;
    // The whole sequence of reports for the gesture, release included; a value that is not sent
    // again has no entry.
    std::vector<Vector2> expected;
};

// Without m_sendDelta the report is the press point minus the finger, so a move of (10, 4) reads
// (-10, -4); with it, the frame's movement keeps its own sign. Scaling comes before the swap:
// (-10, -4) times (2, 1) is (-20, -4), which becomes (-4, -20). The other order would give (-8,
// -10).
TEST_F(PointerWidgetsTest, DragSenderReportsTheFingersOffsetWhileItMoves) {
    const Vector2 down{960, 540};
    const std::vector<DragCase> cases = {
        {"offset from the press", false, {1, 1}, false, {{-10, -4}, {-20, -8}, {-30, -10}, {0, 0}}},
        {"scaled, then swapped", true, {2, 1}, false, {{-4, -20}, {-8, -40}, {-10, -60}, {0, 0}}},
        // the second step repeats the first and is not sent; resting sends (0, 0) once
        {"each frame's movement", false, {1, 1}, true, {{10, 4}, {10, 2}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sender = widget->AddComponent<UIDragSender>();
        sender->m_swapAxis = c.swapAxis;
        sender->m_scale = c.scale;
        sender->m_sendDelta = c.sendDelta;
        std::vector<Vector2> reports;
        sender->m_valueChanged.Add(Action<Vector2>([&](Vector2 v) { reports.push_back(v); }));

        One(TouchPhase::Began, down);
        One(TouchPhase::Moved, down + Vector2(10, 4));
        One(TouchPhase::Moved, down + Vector2(20, 8));
        One(TouchPhase::Moved, down + Vector2(30, 10));
        // Resting leaves the offset unchanged, so the offset cases gain no report from these two
        // frames; their closing (0, 0) comes from letting go.
        One(TouchPhase::Stationary, down + Vector2(30, 10));
        One(TouchPhase::Stationary, down + Vector2(30, 10));
        One(TouchPhase::Ended, down + Vector2(30, 10));
        NoTouches();
        NoTouches();

        ASSERT_EQ(reports.size(), c.expected.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_NEAR(reports[i].x, c.expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(reports[i].y, c.expected[i].y, 1e-4f) << i;
        }
        // The lambda refers to this round's reports vector, so the sender has to be gone before
        // the vector is, and before the next case adds its own sender to the same widget.
        Object::DestroyImmediate(sender);
    }
}

// A whole mouse press, drag and release over the widget must leave both the reports and the log
// untouched. The touch at the end is the counter-check: at the same spot it does write its line,
// so the silence before was not a missed hit.
TEST_F(PointerWidgetsTest, DragSenderIgnoresTheMouse) {
    auto* sender = widget->AddComponent<UIDragSender>();
    int reports = 0;
    sender->m_valueChanged.Add(Action<Vector2>([&](Vector2) { ++reports; }));
    ScriptedInput::SetMousePresent(true);
    ScriptedInput::MoveMouse({960, 540});
    Runner().Step();
    ScriptedInput::PressMouseButton(0);
    Runner().Step();
    ScriptedInput::MoveMouse({1000, 560});
    Runner().Step();
    ScriptedInput::ReleaseMouseButton(0);
    Runner().Step();
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(Log().Contains("Pointer Down")) << "a mouse press writes no line";

    One(TouchPhase::Began, {960, 540});
    EXPECT_TRUE(Log().Contains("Pointer Down: ID = 0, touch ID = 0"));
}

// --- UICallbacks ---

TEST_F(PointerWidgetsTest, CallbacksReleaseOnFocusLossAndAgainOnTheRealRelease) {
    auto* callbacks = widget->AddComponent<UICallbacks>();
    std::vector<std::string> events;
    callbacks->m_pointerDown.Add(Action<PointerEventData*>([&](PointerEventData* d) {
        events.push_back(d ? "down" : "down without data");
    }));
    callbacks->m_pointerUp.Add(Action<PointerEventData*>([&](PointerEventData* d) {
        events.push_back(d ? "up" : "up without data");
    }));
    One(TouchPhase::Began, {960, 540});
    // Losing focus with the finger down raises a release with a null event, so listeners have to
    // cope with null. The finger's own release still comes through with data afterwards. The last
    // focus loss finds nothing pressed and adds no fourth entry.
    Application::SetFocused(false);
    Application::SetFocused(true);
    One(TouchPhase::Ended, {960, 540});
    Application::SetFocused(false);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up without data", "up"}));
}

// --- UIRotatable ---

class RotatableTest : public PointerWidgetsTest {
protected:
    void SetUp() override {
        PointerWidgetsTest::SetUp();
        wheel = widget->AddComponent<UIRotatable>();
        // With these bounds the middle is 0, the angle the wheel returns to below, and the
        // normalized report reaches 1 at 90 degrees.
        wheel->m_rotationBounds = {-90, 90};
        wheel->m_rotationChanged.Add(Action<float>([this](float r) { rotations.push_back(r); }));
        wheel->m_rotationChangedNormalized.Add(Action<float>([this](float n) { normalized.push_back(n); }));
        wheel->m_started.Add(Action<>([this] { events.push_back("started"); }));
        wheel->m_ended.Add(Action<>([this] { events.push_back("ended"); }));
        Vector3 c = widget->transform()->Position();
        centre = {c.x, c.y};
    }
    // The point 150 px from the centre at angle degrees counterclockwise from straight up.
    Vector2 At(float degrees) const {
        // At(90) lies to the left of the centre, hence the minus before the sine. The radius of
        // 150 px stays within the image's half width of 200, so a press there hits it at any
        // rotation.
        float r = degrees * Mathf::Deg2Rad;
        return centre + Vector2(-std::sin(r), std::cos(r)) * 150.0f;
    }
    // Moves the pressed finger from one angle to another in steps of at most 10 degrees.
    void Turn(float from, float to) {
        // From 0 to 120 takes ceil(120 / 10) = 12 frames, the last one exactly on the target;
        // equal angles play no frame. Short steps leave no doubt which way round the finger went.
        // If from is not where the finger is, the first step jumps.
        int steps = static_cast<int>(std::ceil(std::fabs(to - from) / 10.0f));
        for (int i = 1; i <= steps; ++i) One(TouchPhase::Moved, At(from + (to - from) * i / steps));
    }

    UIRotatable* wheel = nullptr;
    Vector2 centre;
    std::vector<float> rotations, normalized;
    std::vector<std::string> events;
};

TEST_F(RotatableTest, RotationStaysAtTheBoundUntilTheOvershootIsUndone) {
    One(TouchPhase::Began, At(0));
    Turn(0, 120);
    EXPECT_NEAR(wheel->rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(normalized.back(), 1.0f, 1e-5f);
    EXPECT_NEAR(widget->transform()->LocalEulerAngles().z, 90.0f, 1e-2f);
    // The wheel remembers how far the finger went past the bound and limits only the resulting
    // rotation. If the surplus were dropped at 90, turning back from 120 to 100 would already
    // bring the wheel down to 70.
    Turn(120, 100);
    EXPECT_NEAR(wheel->rotation(), 90.0f, 1e-3f);
    Turn(100, 60);
    EXPECT_NEAR(wheel->rotation(), 60.0f, 1e-3f);
    EXPECT_TRUE(wheel->isRotating());
    One(TouchPhase::Ended, At(60));
    EXPECT_FALSE(wheel->isRotating());
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(RotatableTest, SecondFingerOnlyCountsAndTheReleaseWaitsForBoth) {
    Touches({{TouchPhase::Began, At(0)}});
    // The second finger raises no second started, and its release leaves the wheel rotating
    // because the first one is still down; ended comes with the last finger.
    Touches({{TouchPhase::Stationary, At(0)}, {TouchPhase::Began, At(180)}});
    Touches({{TouchPhase::Stationary, At(0)}, {TouchPhase::Ended, At(180)}});
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(wheel->isRotating());
    One(TouchPhase::Ended, At(0));
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(RotatableTest, SpeedBasedReturnReachesTheMiddleInItsTime) {
    wheel->m_returnToDefault = true;
    wheel->m_returnTweenSpeedBased = true;
    wheel->m_returnTimeOrSpeed = 180.0f;
    One(TouchPhase::Began, At(0));
    Turn(0, 90);
    // The drag's own reports are dropped here, so the count below covers the return alone.
    rotations.clear();
    One(TouchPhase::Ended, At(90));
    // Clearing the touches without a step adds no frame of its own. Twenty frames are twice what
    // the return needs, so a report after its end would spoil the count.
    Input::SetTouches({});
    Runner().RunFrames(20);
    // 90 degrees at 180 per second: 0.5 s, ten frames, each reported.
    ASSERT_EQ(rotations.size(), 10u);
    EXPECT_FLOAT_EQ(rotations.back(), 0.0f);
    EXPECT_FLOAT_EQ(wheel->rotation(), 0.0f);
    EXPECT_NEAR(widget->transform()->LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(RotatableTest, NewPressStopsTheReturn) {
    wheel->m_returnToDefault = true;
    wheel->m_returnTimeOrSpeed = 1.0f;
    One(TouchPhase::Began, At(0));
    Turn(0, 80);
    One(TouchPhase::Ended, At(80));
    NoTouches();
    Runner().RunFrames(4);
    float returning = wheel->rotation();
    ASSERT_GT(returning, 0.0f);
    ASSERT_LT(returning, 80.0f);

    rotations.clear();
    // The finger lands at 0 degrees while the wheel stands elsewhere; the wheel must not jump to
    // it, since a drag turns it by the change in the finger's angle.
    One(TouchPhase::Began, At(0));
    for (int i = 0; i < 10; ++i) One(TouchPhase::Stationary, At(0));
    EXPECT_TRUE(rotations.empty()) << "the held wheel kept turning back";
    EXPECT_NEAR(wheel->rotation(), returning, 1e-3f);

    Turn(0, -30);  // the drag turns from where the return stopped
    // The angle before this drag lies between 0 and 80, so 30 less stays above -30 and the bound
    // at -90 plays no part.
    EXPECT_NEAR(wheel->rotation(), returning - 30.0f, 1e-2f);
}

TEST_F(RotatableTest, DisablingStopsTheReturn) {
    wheel->m_returnToDefault = true;
    One(TouchPhase::Began, At(0));
    Turn(0, 60);
    One(TouchPhase::Ended, At(60));
    NoTouches();
    wheel->SetEnabled(false);
    float stopped = wheel->rotation();
    rotations.clear();
    // Thirty frames are 1.5 s in which a return still running would move the wheel or report.
    Runner().RunFrames(30);
    EXPECT_TRUE(rotations.empty());
    EXPECT_FLOAT_EQ(wheel->rotation(), stopped);
}

}  // namespace
