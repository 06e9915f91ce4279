/*
 * Drives the input system with scripted device events and checks what game code reads frame by
 * frame. Scripted presses, touches and motion are collected between frames and become visible when
 * the next frame runs, so the tests alternate a scripted action, a frame and a set of reads. They
 * cover keys and mouse buttons, touch phases, smoothed and raw axes, named buttons, motion sensors
 * and the platform's device defaults. Tests that loop over independent cases reset the input state
 * before each one.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;

class InputTest : public TestSupport::EngineTest {
protected:
    void Frame() { Runner().Step(); }
};

struct Held {
    bool down, held, up;
};

// Takes the getters as functions so that one check serves keys and mouse buttons alike; they are
// read at the moment of the call, and the text says which case and stage failed.
void ExpectKeyState(const std::function<bool()>& down, const std::function<bool()>& held,
                    const std::function<bool()>& up, Held want, const std::string& where) {
    EXPECT_EQ(down(), want.down) << where;
    EXPECT_EQ(held(), want.held) << where;
    EXPECT_EQ(up(), want.up) << where;
}

// One press is followed through its life: down and held in the first frame, only held in the next,
// up in the frame after the release, then nothing.
TEST_F(InputTest, KeysAndMouseButtonsGoDownHeldAndUpOverFrames) {
    struct Case {
        std::string name;
        std::function<void()> press, release;
        std::function<bool()> down, held, up;
    };
    const Case cases[] = {
        {"key E", [] { ScriptedInput::PressKey(KeyCode::E); }, [] { ScriptedInput::ReleaseKey(KeyCode::E); },
         [] { return Input::GetKeyDown(KeyCode::E); }, [] { return Input::GetKey(KeyCode::E); },
         [] { return Input::GetKeyUp(KeyCode::E); }},
        {"mouse 0", [] { ScriptedInput::PressMouseButton(0); }, [] { ScriptedInput::ReleaseMouseButton(0); },
         [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButton(0); },
         [] { return Input::GetMouseButtonUp(0); }},
        {"mouse 1", [] { ScriptedInput::PressMouseButton(1); }, [] { ScriptedInput::ReleaseMouseButton(1); },
         [] { return Input::GetMouseButtonDown(1); }, [] { return Input::GetMouseButton(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"mouse 2 as a key", [] { ScriptedInput::PressMouseButton(2); }, [] { ScriptedInput::ReleaseMouseButton(2); },
         [] { return Input::GetKeyDown(KeyCode::Mouse2); }, [] { return Input::GetKey(KeyCode::Mouse2); },
         [] { return Input::GetKeyUp(KeyCode::Mouse2); }},
    };
    for (const auto& c : cases) {
        // The cases share one engine, so state left by the previous one is cleared first.
        Input::ResetForTests();
        auto expect = [&](Held want, const char* when) { ExpectKeyState(c.down, c.held, c.up, want, c.name + ": " + when); };
        Frame();
        c.press();
        // The press has been queued but no frame has run, so game code must not see it yet.
        expect({false, false, false}, "pressed, before the next frame");
        Frame();
        expect({true, true, false}, "first frame");
        EXPECT_TRUE(Input::AnyKeyDown()) << c.name;
        Frame();
        expect({false, true, false}, "held");
        EXPECT_TRUE(Input::AnyKey()) << c.name;
        EXPECT_FALSE(Input::AnyKeyDown()) << c.name;
        c.release();
        Frame();
        expect({false, false, true}, "released");
        Frame();
        expect({false, false, false}, "after");
        EXPECT_FALSE(Input::AnyKey()) << c.name;
        // Both happen within one gap. The next frame reports down and up together and held as
        // false, so a quick press is not lost.
        c.press();
        c.release();
        Frame();
        expect({true, false, true}, "pressed and released between two frames");
    }
}

// Follows a finger from begin to end while a second one joins. A touch that has ended or been
// cancelled is still listed for one frame, so its last phase can be read, and is gone in the frame
// after.
TEST_F(InputTest, TouchesGoThroughTheirPhasesOverADrag) {
    Frame();
    // The finger id of 3 differs from the touch's index of 0, which keeps the two apart in the
    // checks below.
    ScriptedInput::BeginTouch(3, {100, 100});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.tapCount, 1);
    EXPECT_EQ(t.position, Vector2(100, 100));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger simulates the mouse
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves in one gap merge into a single change: from (100, 100) to (130, 95) is a delta of
    // (30, -5).
    ScriptedInput::MoveTouch(3, {110, 100});
    ScriptedInput::MoveTouch(3, {130, 95});
    ScriptedInput::BeginTouch(4, {500, 500});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(30, -5));
    // The stationary frame in between does not restart the time, so two frames at 60 a second have
    // passed.
    EXPECT_NEAR(t.deltaTime, 2.0f / 60.0f, 1e-5f);  // since the touch began
    EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The simulated mouse stays with finger 3 and does not jump to the second finger at (500,
    // 500).
    EXPECT_EQ(Vector2(Input::MousePosition()), Vector2(130, 95));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The delta covers one frame only, so it returns to zero when the finger rests.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    ScriptedInput::EndTouch(3);
    ScriptedInput::CancelTouch(4);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 95));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // Lifting the first finger also releases the simulated left button.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Began and Ended cannot both be reported in one frame, so the end is held back until the next one
// and game code sees each phase.
TEST_F(InputTest, ATapBetweenTwoFramesShowsBeganThenEnded) {
    Frame();
    ScriptedInput::BeginTouch(0, {10, 10});
    ScriptedInput::EndTouch(0);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // The same finger returns two units across and one up, a frame after the first tap ended, so
    // the tap count goes to 2.
    ScriptedInput::BeginTouch(0, {12, 11});  // soon after, close by: a second tap
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

// With multi-touch off, a second finger is dropped from its beginning, and its later move and end
// must not disturb the first.
TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    Frame();
    ScriptedInput::BeginTouch(0, {10, 10});
    ScriptedInput::BeginTouch(1, {20, 20});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // These belong to the ignored finger; finger 0 therefore stays listed and Stationary, neither
    // moved nor ended.
    ScriptedInput::MoveTouch(1, {30, 30});
    ScriptedInput::EndTouch(1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// Touches set directly are not advanced by frames, so Moved does not turn into Stationary after
// two of them. The first scripted touch then replaces the whole list, leaving just finger 1.
TEST_F(InputTest, SetTouchesStaysAsGivenUntilABackendTouches) {
    Touch given;
    given.fingerId = 7;
    given.phase = TouchPhase::Moved;
    Input::SetTouches({given});
    Frame();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    ScriptedInput::BeginTouch(1, {5, 5});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, AxesSmoothKeysAndReadDevicesRaw) {
    // The steps run in one session without a reset, so each value depends on the steps before it.
    // The smoothed reading is compared with value and the unsmoothed one with raw.
    struct Step {
        std::function<void()> act;
        const char* axis;
        float value, raw;
    };
    // 60 frames a second: sensitivity and gravity 3 move a key axis by 0.05 a frame.
    const Step steps[] = {
        {[] { ScriptedInput::PressKey(KeyCode::RightArrow); }, "Horizontal", 0.05f, 1.0f},
        {[] {}, "Horizontal", 0.10f, 1.0f},
        {[] { ScriptedInput::ReleaseKey(KeyCode::RightArrow); }, "Horizontal", 0.05f, 0.0f},
        {[] { ScriptedInput::PressKey(KeyCode::RightArrow); }, "Horizontal", 0.10f, 1.0f},
        {[] { ScriptedInput::ReleaseKey(KeyCode::RightArrow); ScriptedInput::PressKey(KeyCode::A); },
         "Horizontal", -0.05f, -1.0f},  // snaps through 0 when reversed
        {[] { ScriptedInput::PressKey(KeyCode::D); }, "Horizontal", 0.0f, 0.0f},  // both held: back towards 0
        {[] { ScriptedInput::ReleaseKey(KeyCode::A); ScriptedInput::ReleaseKey(KeyCode::D); }, "Horizontal", 0.0f, 0.0f},
        {[] { ScriptedInput::PressKey(KeyCode::W); }, "Vertical", 0.05f, 1.0f},
        {[] { ScriptedInput::ReleaseKey(KeyCode::W); ScriptedInput::MoveMouse({50, -20}); }, "Mouse X", 5.0f, 5.0f},
        {[] {}, "Mouse X", 0.0f, 0.0f},
        {[] { ScriptedInput::MoveMouse({50, 0}); }, "Mouse Y", 2.0f, 2.0f},
        {[] { ScriptedInput::Scroll({0, -3}); }, "Mouse ScrollWheel", -0.3f, -0.3f},
        {[] { ScriptedInput::SetJoystickAxis(1, 0.5f); }, "Vertical", -0.5f, -0.5f},  // stick down is positive
        {[] { ScriptedInput::SetJoystickAxis(1, 0.1f); }, "Vertical", 0.0f, 0.0f},    // in the dead zone
        {[] { ScriptedInput::SetJoystickAxis(0, 2.0f); }, "Horizontal", 1.0f, 1.0f},
    };
    // Runs one frame before any input, so the first step starts from a settled state.
    Frame();
    int i = 0;
    for (const auto& s : steps) {
        s.act();
        // Exactly one frame per step; a further one would move the key axes by another 0.05 and
        // break the expected values. Mouse motion lasts a single frame: going from x 0 to 50 reads
        // 5.0, then 0 in the next step.
        Frame();
        EXPECT_NEAR(Input::GetAxis(s.axis), s.value, 1e-5f) << "step " << i << " " << s.axis;
        EXPECT_NEAR(Input::GetAxisRaw(s.axis), s.raw, 1e-5f) << "step " << i << " " << s.axis;
        ++i;
    }
}

// One button may be bound to several keys, so Fire1 and Submit are each tried through more than
// one source.
TEST_F(InputTest, NamedButtonsFollowTheirKeys) {
    struct Case {
        const char* button;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Fire1", [] { ScriptedInput::PressMouseButton(0); }},
        {"Fire1", [] { ScriptedInput::PressKey(KeyCode::LeftControl); }},
        {"Fire1", [] { ScriptedInput::PressKey(KeyCode::JoystickButton0); }},
        {"Jump", [] { ScriptedInput::PressKey(KeyCode::Space); }},
        {"Submit", [] { ScriptedInput::PressKey(KeyCode::Return); }},
        {"Submit", [] { ScriptedInput::PressKey(KeyCode::KeypadEnter); }},
        {"Cancel", [] { ScriptedInput::PressBack(); }},
    };
    for (const auto& c : cases) {
        // The cases don't release what they press. Without the reset, Fire1 would still be held
        // from the case before and the new press would not be told apart.
        Input::ResetForTests();
        Frame();
        c.press();
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
        EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
        // Guards against a press that sets buttons other than its own.
        EXPECT_FALSE(Input::GetButton("Fire2")) << c.button;
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(c.button)) << c.button;
        EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    }
}

// An unknown axis or button reads as zero or false, and its name is logged the first time only, to
// keep a read in every frame from filling the log.
TEST_F(InputTest, AnUnknownNameLogsOnceAndReadsZero) {
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    }
    // Six reads over three frames, through both getters, gave a single error.
    ASSERT_EQ(Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "\"Throttle\""));
    EXPECT_FALSE(Input::GetButtonDown("Boost"));
    EXPECT_FALSE(Input::GetButton("Boost"));
    // The two reads of Boost add one more error between them, so the record of reported names is
    // kept per name.
    EXPECT_EQ(Log().Count(LogLevel::Error), 2u);
}

// Sensor values are taken over at a frame like other input. Attitude and rotation rate also stay
// at their neutral values while the gyro is disabled.
TEST_F(InputTest, TiltAndGyroShowFromTheNextFrame) {
    Frame();
    ScriptedInput::SetAcceleration({0.3f, -0.9f, -0.2f});
    ScriptedInput::SetAttitude(Quaternion::Euler(0, 0, 30));
    ScriptedInput::SetRotationRate({0, 0, 1.5f});
    // No frame has run since the values were set, so the old reading remains.
    EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, 0));
    Frame();
    EXPECT_EQ(Input::Acceleration(), Vector3(0.3f, -0.9f, -0.2f));
    EXPECT_FALSE(Input::Gyro().Enabled());
    EXPECT_EQ(Input::Gyro().Attitude(), Quaternion::Identity());
    EXPECT_EQ(Input::Gyro().RotationRate(), Vector3(0, 0, 0));
    // The values had already arrived while the gyro was off, so enabling it shows them at once,
    // with no further frame.
    Input::Gyro().SetEnabled(true);
    EXPECT_EQ(Input::Gyro().Attitude(), Quaternion::Euler(0, 0, 30));
    EXPECT_EQ(Input::Gyro().RotationRate(), Vector3(0, 0, 1.5f));
}

// Until a backend says otherwise, the answers come from the current platform: switching to Android
// turns touch on and the mouse off.
TEST_F(InputTest, DeviceFactsFollowThePlatformUntilABackendSays) {
    EXPECT_FALSE(Input::TouchSupported());
    EXPECT_TRUE(Input::MousePresent());
    Platform::SetCurrent(RuntimePlatform::Android);
    EXPECT_TRUE(Input::TouchSupported());
    EXPECT_FALSE(Input::MousePresent());
    // An explicit statement from the input backend wins over the platform's default, as for a
    // mouse attached to an Android device.
    ScriptedInput::SetMousePresent(true);
    EXPECT_TRUE(Input::MousePresent());
}

}  // namespace
