/*
 * Tests a text format for timed input and its playback. Parsing turns lines of a time, a verb and
 * arguments into events ordered by time, or reports the first bad line and keeps no events. Once
 * started, a replay applies its events as frames advance, and the game sees them through Input in
 * the following frame. Stopping or destroying the replay ends this.
 */
#include "engine/input/InputReplay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using namespace Engine;

TEST(InputReplayParse, ReadsEveryVerbAndOrdersByTime) {
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse("# warm-up\n"
                             "0.5 key UpArrow down\n"
                             "0.25 axis 0 -0.75   # steer left\n"
                             "0.25 tilt 0.1 -1 0\n"
                             "\n"
                             "1 touch 0 begin 10 20\r\n"
                             "1 mouse 1 up\n"
                             "2 back down\n"
                             "3 mousemove 4.5 6\n",
                             error))
        << error;
    const auto& e = replay.Events();
    // Seven events remain once comments and the blank line are skipped. Sorted by time they are
    // axis, tilt, key, touch, mouse, back and mousemove, so the key line, first in the file, lands
    // at index 2.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].verb, InputReplay::Verb::Axis);  // ties keep file order
    EXPECT_FLOAT_EQ(e[0].value.x, -0.75f);
    EXPECT_EQ(e[1].verb, InputReplay::Verb::Tilt);
    EXPECT_FLOAT_EQ(e[1].value.y, -1.0f);
    EXPECT_EQ(e[2].key, KeyCode::UpArrow);
    EXPECT_EQ(e[3].verb, InputReplay::Verb::Touch);
    EXPECT_FLOAT_EQ(e[3].value.y, 20.0f);
    EXPECT_EQ(e[4].phase, 1);
    EXPECT_EQ(e[6].verb, InputReplay::Verb::MouseMove);
}

TEST(InputReplayParse, RejectsABadLineAndKeepsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x key A down", "line 1: a time in seconds comes first"},
        {"-1 key A down", "line 1: a time in seconds comes first"},
        {"nan key A down", "line 1: a time in seconds comes first"},
        {"0\n", "line 1: a verb follows the time"},
        {"0 key A down\n0 key Hyper down", "line 2: unknown key \"Hyper\""},
        {"0 key A sideways", "line 1: key <name> down|up"},
        {"0 mouse 7 down", "line 1: mouse <button 0-6> down|up"},
        {"0 touch 0 begin 1", "line 1: touch <finger> begin|move|end <x> <y>"},
        {"0 axis 0 inf", "line 1: axis <joystick axis> <value>"},
        {"0 tilt 1 2", "line 1: tilt <x> <y> <z>"},
        {"\n\n0 jump", "line 3: unknown verb \"jump\""},
    };
    for (const auto& c : cases) {
        InputReplay replay;
        std::string error;
        // Loads one good event first, so the empty list afterwards shows that a failed parse also
        // drops what an earlier one had stored.
        ASSERT_TRUE(replay.Parse("0 key A down", error));
        EXPECT_FALSE(replay.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(replay.Events().empty()) << c.text;
    }
}

// Names are case-sensitive and numbered ones are bounded: F15 and JoystickButton19 are found,
// while F0, F16 and JoystickButton20 give None, as does an empty name.
TEST(InputReplayParse, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {
        {"A", KeyCode::A},          {"Z", KeyCode::Z},           {"Space", KeyCode::Space},
        {"F1", KeyCode::F1},        {"F15", KeyCode::F15},       {"F0", KeyCode::None},
        {"F16", KeyCode::None},     {"Alpha9", KeyCode::Alpha9}, {"Keypad0", KeyCode::Keypad0},
        {"Mouse6", KeyCode::Mouse6}, {"JoystickButton19", KeyCode::JoystickButton19},
        {"JoystickButton20", KeyCode::None}, {"a", KeyCode::None}, {"LeftShift", KeyCode::LeftShift},
        {"", KeyCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
}

class InputReplayPlayback : public TestSupport::EngineTest {};

// With frames of 0.05 s, the press at 0.1 is applied at the end of the second step and seen in the
// third. The release at 0.2 is applied at the end of the fourth and seen in the fifth.
TEST_F(InputReplayPlayback, EventsShowInTheFrameAfterTheirTime) {
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse("0 axis 0 1\n0.1 key Space down\n0.2 key Space up\n", error)) << error;
    Runner().SetFrameTime(0.05f);
    replay.Start();
    // Start itself applies the event at time 0, before any frame has run.
    EXPECT_EQ(replay.Applied(), 1u);  // due at once
    Runner().Step();                  // t = 0.05
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Runner().Step();  // t = 0.1: the press is applied at this frame's end
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Runner().Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The fourth and fifth steps; after them the release is visible and no events are left.
    Runner().RunFrames(2);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(replay.Finished());
}

TEST_F(InputReplayPlayback, AStoppedOrDestroyedReplayAppliesNothingMore) {
    std::string error;
    Runner().SetFrameTime(0.05f);
    {
        // This replay is destroyed at the end of the block while still running, with its event not
        // yet due.
        InputReplay replay;
        ASSERT_TRUE(replay.Parse("0.1 key W down\n", error));
        replay.Start();
    }
    InputReplay stopped;
    ASSERT_TRUE(stopped.Parse("0.1 key S down\n", error));
    stopped.Start();
    stopped.Stop();
    // Five frames make 0.25 s, well past the 0.1 s at which both presses were due.
    Runner().RunFrames(5);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_EQ(stopped.Applied(), 0u);
}

}  // namespace

namespace {

// Load returns false and puts the path in the message, so the caller can report it as it stands.
TEST(InputReplayParse, AMissingFileIsReported) {
    Engine::InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Load("/nonexistent/ride.input", error));
    EXPECT_EQ(error, "can't read /nonexistent/ride.input");
}

}  // namespace
