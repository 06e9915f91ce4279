/*
 * Feeds ride scripts to the parser and checks how they are split: follow and tap lines become
 * goals sorted by time, and the remaining lines stay as text for the replay. Errors name the line,
 * counted from 1, and a goal line leaves an empty line behind so that the count still fits the
 * replay text. The last test goes through HeadlessRide, which also refuses bad replay lines and
 * loads scripts from files.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/ride/HeadlessRide.h"
#include "content/ride/RideScript.h"
#include "engine/core/Resources.h"
#include "engine/io/Files.h"

namespace {

using Content::Ride::RideScript;

TEST(RideScriptTest, FollowGoalsAreTakenOutAndTheRestIsLeftToTheReplay) {
    RideScript script;
    std::string error;
    ASSERT_TRUE(RideScript::Parse("0 key UpArrow down\n5 follow off  # hands off\n1.5 follow -1.75\n2 axis 0 1\n"
                                  "7 follow 1.75 5.25\n",
                                  script, error))
        << error;
    // The script gives 5 before 1.5 and 7, so the order checked here comes from sorting by time.
    ASSERT_EQ(script.follow.size(), 3u);
    EXPECT_DOUBLE_EQ(script.follow[0].time, 1.5);
    EXPECT_EQ(script.follow[0].offset, std::optional<float>(-1.75f));
    EXPECT_EQ(script.follow[0].lanes, std::vector<float>{-1.75f});
    EXPECT_DOUBLE_EQ(script.follow[1].time, 5.0);
    // "off" is a goal of its own, told from the others by having neither an offset nor lanes.
    EXPECT_FALSE(script.follow[1].offset.has_value());
    EXPECT_TRUE(script.follow[1].lanes.empty());
    // With several numbers the first is the offset, and lanes holds them all, the first included.
    EXPECT_EQ(script.follow[2].offset, std::optional<float>(1.75f));
    EXPECT_EQ(script.follow[2].lanes, (std::vector<float>{1.75f, 5.25f}));
    // Each of the three follow lines leaves its line break, two after the key line and one after
    // the axis line.
    EXPECT_EQ(script.replayText, "0 key UpArrow down\n\n\n2 axis 0 1\n\n");
}

TEST(RideScriptTest, TapGoalsAreTakenOutInTimeOrder) {
    RideScript script;
    std::string error;
    ASSERT_TRUE(RideScript::Parse("0 key UpArrow down\n74 tap Restart\n0.5 tap Continue # the first race\n", script,
                                  error))
        << error;
    ASSERT_EQ(script.taps.size(), 2u);
    EXPECT_DOUBLE_EQ(script.taps[0].time, 0.5);
    // The remark after # is cut off before the words are read; otherwise it would be refused like
    // the extra "now" in the test below.
    EXPECT_EQ(script.taps[0].target, "Continue");
    EXPECT_DOUBLE_EQ(script.taps[1].time, 74.0);
    EXPECT_EQ(script.taps[1].target, "Restart");
    EXPECT_TRUE(script.follow.empty());
    EXPECT_EQ(script.replayText, "0 key UpArrow down\n\n\n");
}

TEST(RideScriptTest, BadGoalLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared whole, so a change of wording has to be made here too. "2m" shows that
    // a word must be a number to its end, and "nan" is refused although common number parsers
    // accept it.
    const Case cases[] = {
        {"0 key A down\n1 follow\n", "line 2: follow needs an offset in metres or 'off'"},
        {"1 follow left\n", "line 1: follow needs an offset in metres or 'off', not 'left'"},
        {"1 follow 2m\n", "line 1: follow needs an offset in metres or 'off', not '2m'"},
        {"1 follow off 3\n", "line 1: unexpected '3'"},
        {"1 follow 2 x\n", "line 1: follow needs an offset in metres or 'off', not 'x'"},
        {"-1 follow 0\n", "line 1: the time must be a number of seconds, not negative"},
        {"1 follow nan\n", "line 1: follow needs an offset in metres or 'off', not 'nan'"},
        {"0 key A down\n2 tap\n", "line 2: tap needs a button's object name"},
        {"2 tap Restart now\n", "line 1: unexpected 'now'"},
    };
    for (const auto& c : cases) {
        RideScript script;
        // One goal is put in beforehand, because an empty script could not show whether a failed
        // parse had cleared it.
        script.follow.push_back({});
        std::string error;
        EXPECT_FALSE(RideScript::Parse(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(script.follow.size(), 1u) << "a refused script leaves the target alone";
    }
}

TEST(RideScriptTest, TheRideRefusesABadReplayLineAndParsesTheShippedRide) {
    Content::Ride::HeadlessRide ride;
    std::string error;
    EXPECT_FALSE(ride.LoadScript("0 follow 1\n1 key NoSuchKey down\n", error));
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    // The same ride object is used after the refusal, so a failed load must not keep later ones
    // from working.
    for (const char* name : {"rides/TestRoad.ride", "rides/Level_1.ride"}) {
        auto shipped = Engine::Resources::FindContentFile(name);
        ASSERT_TRUE(shipped.has_value()) << name;
        EXPECT_TRUE(ride.LoadScriptFile(*shipped, error)) << error;
    }
    EXPECT_FALSE(ride.LoadScriptFile("/nonexistent/ride.txt", error));
}

}  // namespace
