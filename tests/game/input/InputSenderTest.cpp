/*
 * Checks the senders that hold one input value and pass it to listeners in the frame after it
 * changed. Setters scale, clamp and store the value, and stepping the runner sends it. The tilt
 * sender fills its own value from the scripted acceleration, averaged over a ring of frames and
 * scaled by the player's sensitivity. The last test joins a sender to real press and release
 * events on a UI element.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Log.h"
#include "engine/ui/EventTestSupport.h"
#include "game/boot/TouchesCache.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/input/GyroInputSender.h"
#include "game/input/InputSender.h"
#include "game/ui/UICallbacks.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::Input::GyroInputSender;
using Game::Scripts::Input::InputSender;

namespace {

// Frames of 0.05 s; each sender's sends are recorded.
class InputSenderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.05f);
    }
    // The listener captures the fixture, so the values of all senders in a test land in the one
    // sent vector, in the order they were sent.
    template <class T>
    T* Add(Vector2 bounds) {
        auto* sender = GameObject::Create("Sender")->AddComponent<T>();
        sender->m_inputBounds = bounds;
        sender->m_valueChanged.Add(Action<float>([this](float v) { sent.push_back(v); }));
        return sender;
    }
    // The ring length is an editor field, set before the sender wakes.
    GyroInputSender* AddGyro(int32_t ring = 3) {
        Application::BuildScope scope;
        auto* gyro = Add<GyroInputSender>({-1.0f, 1.0f});
        gyro->m_frameSmoothing = ring;
        return gyro;
    }
    void BootContext(float gyroSensitivity) {
        // The context's fields are assigned before the scope closes, so it wakes with its services
        // set.
        Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<Game::Scripts::Common::GameContext>();
        auto* progress = go->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
        context->m_playerProgressService = progress;
        context->m_dailyQuestsEntryPoint = go->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
        service = progress;
        sensitivity = gyroSensitivity;
    }
    // BootContext only stores the figure, and this copies it into the player's progress once the
    // scope there has closed. Tests that skip it run with the default, which the tilt of 0.5 sent
    // as 0.5 shows to be 1.
    void ApplySensitivity() { service->Progress()->ControlSettings.GyroSensitivity = sensitivity; }

    std::vector<float> sent;
    Game::Scripts::Common::PlayerProgress::PlayerProgressService* service = nullptr;
    float sensitivity = 1.0f;
};

TEST_F(InputSenderTest, BoundsClampInEitherOrder) {
    struct Case {
        float in, out;
    };
    const std::vector<Case> cases = {{2.0f, 1.0f}, {-3.0f, -1.0f}, {0.5f, 0.5f}, {-1.0f, -1.0f}};
    // The second pair has its larger bound first. Clamping must still treat -1 as the low end, so
    // 2 gives 1 and -3 gives -1 in both rounds.
    for (Vector2 bounds : {Vector2{-1.0f, 1.0f}, Vector2{1.0f, -1.0f}}) {
        auto* sender = Add<InputSender>(bounds);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.in);
            EXPECT_EQ(sender->Clamp(c.in), c.out);
            sender->SetInput(c.in);
            EXPECT_EQ(sender->_Input(), c.out);
        }
    }
}

TEST_F(InputSenderTest, AValueIsSentOnceAFrameAndOnlyAfterAChange) {
    auto* sender = Add<InputSender>({0.0f, 1.0f});
    // The starting value is not a change, so a listener hears nothing until a setter is used.
    Runner().Step();
    EXPECT_TRUE(sent.empty()) << "nothing changed yet";
    sender->SetInput(0.5f);
    sender->SetInput(0.5f);
    EXPECT_TRUE(sent.empty()) << "sent in the frame, not in the call";
    Runner().Step();
    // The value equals the one already sent, so this frame adds nothing to the record.
    sender->SetInput(0.5f);
    Runner().Step();
    EXPECT_EQ(sent, std::vector<float>{0.5f});
    // 0.7 is replaced before the frame comes, so no listener ever sees it.
    sender->SetInput(0.7f);
    sender->SetInput(0.2f);
    Runner().Step();
    EXPECT_EQ(sent, (std::vector<float>{0.5f, 0.2f})) << "the frame sends the latest value";
}

TEST_F(InputSenderTest, SettersScaleAndNormalize) {
    auto* sender = Add<InputSender>({-2.0f, 2.0f});
    // The scale applies to SetInput and AddInput: 3 becomes 1.5, and adding 2 adds only 1. That
    // makes 2.5, which is cut to the upper bound of 2.
    sender->m_incomingInputScale = 0.5f;
    sender->SetInput(3.0f);
    EXPECT_EQ(sender->_Input(), 1.5f);
    sender->AddInput(2.0f);
    EXPECT_EQ(sender->_Input(), 2.0f) << "clamped";
    sender->AddInputNormalized(-0.25f);  // a quarter of the range of 4, unscaled
    EXPECT_EQ(sender->_Input(), 1.0f);
    // Normalized values are measured from the lower bound: -2 + 0.25 × 4 = -1. The 2.0 below would
    // give -2 + 2 × 4 = 6 and is cut to 2.
    sender->SetInputNormalized(0.25f);
    EXPECT_EQ(sender->_Input(), -1.0f);
    sender->SetInputNormalized(2.0f);
    EXPECT_EQ(sender->_Input(), 2.0f);
    // This setter skips both the scale and the bounds, so the stored value can lie outside them.
    sender->Set_Input(5.0f);
    EXPECT_EQ(sender->_Input(), 5.0f) << "unclamped";
}

TEST_F(InputSenderTest, TiltIsAveragedOverTheRingFromZeros) {
    BootContext(2.0f);
    // This has to come before the frames run, because the expected 0.6 is the tilt of 0.3 times
    // the sensitivity of 2.
    ApplySensitivity();
    auto* gyro = AddGyro();
    EXPECT_EQ(gyro->ExecutionOrder(), -10);
    ScriptedInput::SetAcceleration({0.3f, -1.0f, 0.0f});  // a = 0.6
    // The ring of three starts as zeros, so the averages are 0.6/3 = 0.2, then 1.2/3 = 0.4, then
    // 1.8/3 = 0.6. From the fourth frame on the average repeats, and an unchanged value is not
    // sent.
    Runner().RunFrames(6);
    ASSERT_EQ(sent.size(), 3u) << "a steady tilt stops sending once the ring is full";
    EXPECT_NEAR(sent[0], 0.2f, 1e-5f);
    EXPECT_NEAR(sent[1], 0.4f, 1e-5f);
    EXPECT_NEAR(sent[2], 0.6f, 1e-5f);
}

TEST_F(InputSenderTest, ARingOfOneSendsTheTiltAsItIs) {
    BootContext(1.0f);
    AddGyro(1);
    ScriptedInput::SetAcceleration({2.0f, 0.0f, 0.0f});
    // The second frame reads the same tilt, so there is still only one send.
    Runner().RunFrames(2);
    EXPECT_EQ(sent, std::vector<float>{1.0f}) << "clamped into the bounds";
}

TEST_F(InputSenderTest, DisablingTheTiltSenderSendsZeroAtOnce) {
    BootContext(1.0f);
    auto* gyro = AddGyro(1);
    ScriptedInput::SetAcceleration({0.5f, 0.0f, 0.0f});
    Runner().RunFrames(2);
    ASSERT_EQ(sent, std::vector<float>{0.5f});
    // No frame is stepped after this line, so the zero is sent inside the call. Without it
    // listeners would keep the last tilt of 0.5.
    gyro->SetEnabled(false);
    EXPECT_EQ(sent, (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(InputSenderTest, WithoutPlayerProgressTheTiltIsUnscaled) {
    // BootContext is not called here, so the sender finds no progress. It logs an error and goes
    // on with a factor of 1.
    AddGyro(1);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "GyroInputSender: no player progress"));
    ScriptedInput::SetAcceleration({0.25f, 0.0f, 0.0f});
    Runner().RunFrames(2);
    EXPECT_EQ(sent, std::vector<float>{0.25f});
}

// An on-screen pedal: a UI element whose press and release set the sender.
class TouchPedalTest : public UiTest::EventFixture {};

TEST_F(TouchPedalTest, PressingAndReleasingAButtonSendsFullAndNone) {
    GameObject::Create("Touches")->AddComponent<Marwendi::TouchesCache>();
    RectTransform* canvas = MakeCanvas("Canvas");
    auto* pedal = ImageBox("Gas", canvas, {100, 100, 200, 200})->gameObject()->AddComponent<Game::Scripts::UI::UICallbacks>();
    auto* sender = GameObject::Create("GasSender")->AddComponent<InputSender>();
    sender->m_inputBounds = {0.0f, 1.0f};
    // The pedal knows nothing of the sender. These two handlers are the only link, turning a press
    // into full input and a release into none.
    pedal->m_pointerDown.Add(Action<PointerEventData*>([sender](PointerEventData*) { sender->SetInput(1.0f); }));
    pedal->m_pointerUp.Add(Action<PointerEventData*>([sender](PointerEventData*) { sender->SetInput(0.0f); }));
    std::vector<float> sent;
    sender->m_valueChanged.Add(Action<float>([&](float v) { sent.push_back(v); }));

    Finger(TouchPhase::Began, {200, 200});
    // A finger held still sends nothing more, so one press is one value however long it lasts.
    Finger(TouchPhase::Stationary, {200, 200});
    EXPECT_EQ(sent, std::vector<float>{1.0f});
    Finger(TouchPhase::Ended, {200, 200});
    Lift();
    EXPECT_EQ(sent, (std::vector<float>{1.0f, 0.0f}));
    Finger(TouchPhase::Began, {900, 900});  // beside the pedal
    Lift();
    EXPECT_EQ(sent.size(), 2u);
}

}  // namespace
