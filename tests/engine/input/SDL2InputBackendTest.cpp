/*
 * Checks that SDL events given to the backend's HandleEvent come out as key, mouse, touch, axis
 * and tilt state in the static Input queries. Small builders make one event each; a test hands
 * events over, steps the runner by a frame, and only then asks Input. That order matters, because
 * the expected phases and down or up answers belong to the frame just stepped. Input and Platform
 * are reached through static calls, so table rows share them, and the loops reset Input before
 * each row.
 */
#include "engine/input/SDL2InputBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;

// A nonzero repeat marks the key-down that a held key sends again and again; such an event must
// not count as a press.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// The value of which tells a real mouse from one SDL makes up out of a touch: the latter carries
// SDL_TOUCH_MOUSEID. The coordinates are window pixels counted from the top left.
SDL_Event MouseButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Sets preciseY and not the whole-number y, so the scroll amounts expected in the wheel rows have
// to come from the precise field. The direction decides the sign: 2 with SDL_MOUSEWHEEL_FLIPPED is
// expected as -2.
SDL_Event Wheel(float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

// SDL gives finger positions as fractions of the window from the top left, not as pixels. The
// default device is an ordinary one; passing SDL_MOUSE_TOUCHID makes a touch that SDL derived from
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event ControllerButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// A stick reports -32768 to 32767, one step more on the negative side, and the left stick row
// expects exactly 1.0 from both ends. SDL's vertical axis is negative when pushed up, so -32768 on
// LEFTY is Vertical +1.
SDL_Event ControllerAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

class SDL2InputBackendTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size has to be known before events arrive: it is what turns finger fractions into
        // pixels and flips y to count from the bottom.
        Platform::SetScreenSize(800, 600);
        Runner().Step();
    }
    // Hands over all events before one single step, so they land in the same frame. HandleEvent
    // has to return true even for events that change nothing, such as a key repeat or a mouse
    // press made from a touch: true says the kind of event belongs to input, not that state
    // changed.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) EXPECT_TRUE(backend.HandleEvent(e));
        Runner().Step();
    }
    SDL2InputBackend backend;
};

TEST_F(SDL2InputBackendTest, TranslatesEventsIntoTheFramesState) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> events;
        // Held as a function because the question can only be asked after the row's events were
        // fed and the frame stepped.
        std::function<bool()> check;
    };
    // Mouse y is flipped with the last pixel row as zero: 600 - 1 - 20 = 579 for the motion row,
    // and 600 - 1 - 599 = 0 for the right button row. In the key up row press and release share a
    // frame, so the release is seen while the key no longer counts as held.
    const std::vector<Case> cases = {
        {"letter", {Key(SDL_KEYDOWN, SDLK_e)}, [] { return Input::GetKeyDown(KeyCode::E); }},
        {"arrow", {Key(SDL_KEYDOWN, SDLK_LEFT)}, [] { return Input::GetKey(KeyCode::LeftArrow); }},
        {"keypad enter", {Key(SDL_KEYDOWN, SDLK_KP_ENTER)}, [] { return Input::GetButtonDown("Submit"); }},
        {"left control", {Key(SDL_KEYDOWN, SDLK_LCTRL)}, [] { return Input::GetButton("Fire1"); }},
        {"back key", {Key(SDL_KEYDOWN, SDLK_AC_BACK)},
         [] { return Input::GetKeyDown(KeyCode::Escape) && Input::GetButtonDown("Cancel"); }},
        {"key up", {Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE)},
         [] { return Input::GetKeyUp(KeyCode::Space) && !Input::GetKey(KeyCode::Space); }},
        {"key repeat is no new press", {Key(SDL_KEYDOWN, SDLK_a, 1)}, [] { return !Input::GetKey(KeyCode::A); }},
        {"mouse motion from the bottom-left", {MouseMotion(10, 20)},
         [] { return Input::MousePosition() == Vector3(10, 579, 0); }},
        {"right button is 1", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 599)},
         [] { return Input::GetMouseButtonDown(1) && Input::MousePosition() == Vector3(5, 0, 0); }},
        {"middle button is 2", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0)},
         [] { return Input::GetMouseButton(2); }},
        {"mouse made from a touch is ignored", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID)},
         [] { return !Input::GetMouseButton(0); }},
        {"wheel", {Wheel(1.0f, SDL_MOUSEWHEEL_NORMAL)}, [] { return Input::MouseScrollDelta() == Vector2(0, 1); }},
        {"flipped wheel", {Wheel(2.0f, SDL_MOUSEWHEEL_FLIPPED)},
         [] { return Input::MouseScrollDelta() == Vector2(0, -2); }},
        {"finger", {Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f)},
         [] {
             // Finger positions scale by the whole size, without the minus one used for the mouse:
             // 0.5 * 800 = 400 and (1 - 0.25) * 600 = 450. SDL's id 9001 becomes the small id 0.
             return Input::TouchCount() == 1 && Input::GetTouch(0).fingerId == 0 &&
                    Input::GetTouch(0).position == Vector2(400, 450) && Input::TouchSupported();
         }},
        {"touch made from the mouse is ignored", {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
         [] { return Input::TouchCount() == 0; }},
        {"controller A", {ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)},
         [] { return Input::GetKeyDown(KeyCode::JoystickButton0) && Input::GetButtonDown("Submit"); }},
        {"controller B", {ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)},
         [] { return Input::GetButton("Cancel"); }},
        {"left stick", {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
         [] { return Input::GetAxis("Horizontal") == 1.0f && Input::GetAxis("Vertical") == 1.0f; }},
    };
    for (const auto& c : cases) {
        // Clears what the previous row left held; a key still down from there could make a later
        // check pass or fail for the wrong reason.
        Input::ResetForTests();
        Feed(c.events);
        EXPECT_TRUE(c.check()) << c.name;
    }
}

TEST_F(SDL2InputBackendTest, FingersAreNumberedByTheLowestFreeId) {
    Feed({Finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 501, 0.2f, 0.2f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The lifted finger stays readable for this one frame as Ended, at the position carried by the
    // lift itself: 0.15 * 800 = 120 and (1 - 0.1) * 600 = 540.
    Feed({Finger(SDL_FINGERUP, 500, 0.15f, 0.1f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 540));  // the last move before the lift
    // Finger 500 is gone by now, so its id 0 is free and goes to 502. The index follows a
    // different order: 501 keeps id 1 but moves up to index 0, and the newcomer comes after it,
    // although its event was sent first. Callers must therefore track a finger by fingerId, not by
    // index.
    Feed({Finger(SDL_FINGERDOWN, 502, 0.3f, 0.3f), Finger(SDL_FINGERMOTION, 501, 0.25f, 0.2f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

// A phone build run on a desktop reads touches; the left mouse button stands in for a finger there until a
// touch screen shows up, and never on the desktop platform.
TEST_F(SDL2InputBackendTest, OnAPhonePlatformTheLeftButtonIsAFinger) {
    struct Case {
        std::string name;
        RuntimePlatform platform;
        // The outer list holds frames and the inner one the events of a frame; an empty inner list
        // is a frame in which nothing happens.
        std::vector<std::vector<SDL_Event>> frames;
        int32_t touches;  // after the last frame
        TouchPhase phase;
        Vector2 position;
    };
    // Positions use the mouse's flip: 600 - 1 - 99 = 500 and 600 - 1 - 299 = 300. In the last row
    // the empty third frame lets the ended touch drop out, so a count of 0 after the mouse press
    // shows that the press made no finger.
    const std::vector<Case> cases = {
        {"press", RuntimePlatform::Android, {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99)}}, 1,
         TouchPhase::Began, Vector2(100, 500)},
        {"drag", RuntimePlatform::IPhone,
         {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99)}, {MouseMotion(200, 299)}}, 1,
         TouchPhase::Moved, Vector2(200, 300)},
        {"release", RuntimePlatform::Android,
         {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99)},
          {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 99)}},
         1, TouchPhase::Ended, Vector2(120, 500)},
        {"motion without a press", RuntimePlatform::Android, {{MouseMotion(200, 299)}}, 0, TouchPhase::Began, {}},
        {"right button", RuntimePlatform::Android, {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)}}, 0,
         TouchPhase::Began, {}},
        {"desktop", RuntimePlatform::Desktop, {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99)}}, 0,
         TouchPhase::Began, {}},
        {"after a real touch", RuntimePlatform::Android,
         {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)}, {},
          {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99)}},
         0, TouchPhase::Began, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::ResetForTests();
        Platform::SetCurrent(c.platform);
        SDL2InputBackend fresh;
        for (const auto& frame : c.frames) {
            for (const auto& e : frame) EXPECT_TRUE(fresh.HandleEvent(e));
            Runner().Step();
        }
        ASSERT_EQ(Input::TouchCount(), c.touches);
        // With no touch there is nothing to compare; phase and position in those rows are only
        // fillers.
        if (c.touches == 0) continue;
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).phase, c.phase);
        EXPECT_EQ(Input::GetTouch(0).position, c.position);
    }
    // The last row leaves Android set, so the desktop platform is put back.
    Platform::SetCurrent(RuntimePlatform::Desktop);
}

// Without an accelerometer the steering keys tilt the device: upright at rest, leaning the way the axis goes.
TEST_F(SDL2InputBackendTest, WithoutAnAccelerometerTheHorizontalAxisTilts) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> held;
        // The arrow keys are held for 30 rounds and the stick for two; each must then lean by more
        // than 0.3.
        int frames;
        float sign;  // of the tilt's x
    };
    const std::vector<Case> cases = {
        {"at rest", {}, 1, 0.0f},
        {"right arrow", {Key(SDL_KEYDOWN, SDLK_RIGHT)}, 30, 1.0f},
        {"left arrow", {Key(SDL_KEYDOWN, SDLK_LEFT)}, 30, -1.0f},
        {"controller stick", {ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -16000)}, 2, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input::ResetForTests();
        SDL2InputBackend fresh;
        // The events are sent once, before the first frame; the key or stick then stays held
        // through the steps that follow.
        for (const auto& e : c.held) EXPECT_TRUE(fresh.HandleEvent(e));
        for (int i = 0; i < c.frames; ++i) {
            Runner().Step();
            // Called after the step, so that it works from the axes of the frame just begun. The
            // extra step after the loop gives the last tilt a frame to arrive in before
            // Acceleration is read.
            fresh.TiltFromAxes();
        }
        Runner().Step();
        const Vector3 g = Input::Acceleration();
        EXPECT_NEAR(g.Magnitude(), 1.0f, 1e-4f);  // one g, whichever way
        EXPECT_LE(g.y, 0.0f);
        // At rest x must be exactly zero. Otherwise multiplying by the sign lets one comparison
        // serve both directions: a lean of -0.4 to the left times -1 gives 0.4, which is above
        // 0.3.
        if (c.sign == 0.0f)
            EXPECT_EQ(g.x, 0.0f);
        else
            EXPECT_GT(g.x * c.sign, 0.3f);
    }
}

// A false return tells the caller that the event is still its own to deal with.
TEST_F(SDL2InputBackendTest, OtherEventsAreLeftToTheCaller) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(backend.HandleEvent(quit));
}

}  // namespace
