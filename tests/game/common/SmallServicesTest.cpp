/*
 * Tests three small, independent pieces: a component that turns mouse, touch and axis input into
 * drag events, a component that deactivates its object when a Prefs key exists, and the helper
 * that leaves a race for the main menu. The drag tests come from a table, where each row scripts
 * two frames of input and lists the events expected from them. The other tests set up stored or
 * shared state first and then check what it leads to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/TouchesCache.h"
#include "game/common/DisableIfHasPrefsKey.h"
#include "game/common/GameContext.h"
#include "game/common/GameUtils.h"
#include "game/common/SimpleDragInputSender.h"
#include "support/EngineFixture.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Engine::GameObject;
using Engine::ScriptedInput;
using Engine::Vector2;
using Engine::Vector3;
using Game::Scripts::Common::DisableIfHasPrefsKey;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::GameUtils;
using Game::Scripts::Common::SimpleDragInputSender;

struct DragCase {
    const char* name;
    int32_t screenWidth;
    float horizontal;                  // joystick axis 0, read as "Horizontal"
    std::optional<Vector2> mouseDrag;  // primary button down at (0, 0) one frame, at this point the next
    std::optional<Vector2> touchMove;  // finger 0 down at (100, 100) one frame, moved by this the next
    // An element selected in the event system suppresses mouse drags but not touch moves; the
    // TouchIsRawPixels row sets this and still expects an event.
    bool uiSelected;
    std::vector<Vector3> expected;     // the events of the two frames
};

class DragSenderTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<DragCase> {};

// Axis input is scaled and sent with a negative sign in each frame it is held: axis 1 with x scale
// 2 gives -2. Combined with a mouse drag worth 12, the second frame gives 12 - 2 = 10.
TEST_P(DragSenderTest, SendsTheScaledDragMinusTheAxes) {
    const DragCase& c = GetParam();
    auto& runner = Runner();
    Engine::Platform::SetScreenSize(c.screenWidth, 800);
    GameObject::Create("Touches")->AddComponent<Marwendi::TouchesCache>();
    auto* events = GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* selected = GameObject::Create("Selected");
    ScriptedInput::MoveMouse({0.0f, 0.0f});
    auto* sender = GameObject::Create("Sender")->AddComponent<SimpleDragInputSender>();
    // A different factor for each component shows up any mix-up between x, y and z in the expected
    // values.
    sender->m_inputScale = {2.0f, 3.0f, 4.0f};
    std::vector<Vector3> raised;
    sender->m_dragDelta += [&raised](Vector3 v) { raised.push_back(v); };
    // No input is scripted yet, so this frame must add no event. The expected lists cover only the
    // two steps below.
    runner.Step();
    if (c.uiSelected) events->SetSelectedGameObject(selected);
    ScriptedInput::SetJoystickAxis(0, c.horizontal);

    // Press and move fall in separate frames because a drag is the difference between two
    // positions. The first frame only sets the starting point.
    if (c.mouseDrag) ScriptedInput::PressMouseButton(0);
    if (c.touchMove) ScriptedInput::BeginTouch(0, {100.0f, 100.0f});
    runner.Step();
    if (c.mouseDrag) ScriptedInput::MoveMouse(*c.mouseDrag);
    if (c.touchMove) ScriptedInput::MoveTouch(0, Vector2{100.0f, 100.0f} + *c.touchMove);
    runner.Step();

    // Rows without a screen width expect no event at all, because dividing by a width of 0 would
    // give infinity for a moved mouse and NaN for a still one.
    ASSERT_EQ(raised.size(), c.expected.size());
    for (size_t i = 0; i < raised.size(); ++i) {
        EXPECT_TRUE(std::isfinite(raised[i].x) && std::isfinite(raised[i].y) && std::isfinite(raised[i].z)) << i;
        EXPECT_FLOAT_EQ(raised[i].x, c.expected[i].x) << i;
        EXPECT_FLOAT_EQ(raised[i].y, c.expected[i].y) << i;
        EXPECT_FLOAT_EQ(raised[i].z, c.expected[i].z) << i;
    }
}

// Mouse movement is relative to the screen width on both axes. At width 1200 a move of (60, -30)
// counts as (6, -3), and the scales 2 and 3 turn that into (12, -9). Touch movement skips the
// width step, so (5, -3) becomes (10, -9) directly.
INSTANTIATE_TEST_SUITE_P(
    Table, DragSenderTest,
    ::testing::Values(DragCase{"NoInput", 1200, 0.0f, std::nullopt, std::nullopt, false, {}},
                      DragCase{"AxesAreSubtracted", 1200, 1.0f, std::nullopt, std::nullopt, false,
                               {{-2.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}}},
                      DragCase{"MouseDragIsPerScreenWidth", 1200, 0.0f, Vector2{60.0f, -30.0f}, std::nullopt, false,
                               {{12.0f, -9.0f, 0.0f}}},
                      DragCase{"MouseDragMinusAxes", 1200, 1.0f, Vector2{60.0f, 0.0f}, std::nullopt, false,
                               {{-2.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}},
                      DragCase{"SelectedElementStopsMouseDrags", 1200, 0.0f, Vector2{60.0f, 0.0f}, std::nullopt,
                               true, {}},
                      DragCase{"NoScreenWidthSendsNothing", 0, 0.0f, Vector2{60.0f, 0.0f}, std::nullopt, false, {}},
                      DragCase{"NoScreenWidthStandingMouseSendsNothing", 0, 0.0f, Vector2{0.0f, 0.0f}, std::nullopt,
                               false, {}},
                      DragCase{"TouchIsRawPixels", 1200, 0.0f, std::nullopt, Vector2{5.0f, -3.0f}, true,
                               {{10.0f, -9.0f, 0.0f}}}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

// Records whether it woke.
class AwakeProbe : public Engine::Behaviour {
public:
    void Awake() override { woke = true; }
    bool woke = false;
};

class DisableIfHasPrefsKeyTest : public TestSupport::EngineTest {};

TEST_F(DisableIfHasPrefsKeyTest, HidesItsObjectWhenTheKeyExistsBeforeDefaultOrderComponentsWake) {
    struct Case {
        const char* key;
        bool stored;
        bool active;
    };
    Engine::Prefs::SetInt("tutorial_seen", 1);
    for (const Case& c : {Case{"", true, true}, Case{"tutorial_seen", true, false}, Case{"other_key", false, true}}) {
        auto* go = GameObject::Create("Hint");
        // The object is inactive while it is assembled, so no component wakes before the key is
        // set. SetActive(true) below then wakes them together.
        go->SetActive(false);
        auto* probe = go->AddComponent<AwakeProbe>();
        go->AddComponent<DisableIfHasPrefsKey>()->m_prefsKey = c.key;
        go->SetActive(true);
        EXPECT_EQ(go->ActiveSelf(), c.active) << c.key;
        // The probe was added first and yet must not wake when the key exists, so the order of
        // waking has to come from the components' execution order and not from the order they were
        // added in.
        EXPECT_EQ(probe->woke, c.active) << c.key;
    }
}

class GoToMainMenuFromRaceTest : public TavroTests::SceneLoaderTest {
protected:
    void TearDown() override {
        // The buffer data is static and would carry the flag into later tests.
        GameContext::SetBufferData({});
        SceneLoaderTest::TearDown();
    }
};

TEST_F(GoToMainMenuFromRaceTest, OfflineClearsTheFlagAndGoesToTheGarage) {
    // Set beforehand so that the clearing is visible.
    GameContext::BufferData().IsPlayerLeftFromMultiplayer = true;
    GameUtils::GoToMainMenuFromRace();
    // Checked before any frame runs: the flag is cleared during the call itself, while the scene
    // change needs the frames below.
    EXPECT_FALSE(GameContext::BufferData().IsPlayerLeftFromMultiplayer);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(ActiveScene(), "Garage");
}

}  // namespace
