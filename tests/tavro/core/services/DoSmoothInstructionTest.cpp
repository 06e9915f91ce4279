/*
 * Checks the series of values that DoSmoothInstruction reports on its way between two floats or
 * two vectors. CoroutineHandler runs the movement, each step hands a value to the report callback,
 * and the completion actions run after the last one. Run and Report share the fixture's reports
 * and completed members, so a test with several movements has to clear them in between.
 */
#include "tavro/core/services/DoSmoothInstruction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::Vector3;
using Tavro::CoroutineHandler;
using Tavro::DoSmoothInstruction;

// Frames of 0.5 s of game time, the frame before the start included, so every step moves by half a second.
class DoSmoothInstructionTest : public TavroTests::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The limit is raised above the 0.5 s frame so that game time is not clamped to a smaller
        // step.
        Engine::Time::SetMaximumDeltaTime(1.0f);
        Runner().SetFrameTime(0.5f);
        // A movement takes its first step as soon as it is started, using the length of the frame
        // before it. Without this frame that step would not be half a second.
        Runner().RunFrames(1);
    }

    // Runs the movement to its end (or the frame limit) and returns the reported values.
    std::vector<float> Run(DoSmoothInstruction smooth, int maxFrames = 40) {
        // The instruction is a copy, so this extra action does not reach the caller's object. A
        // movement that never completes stops at the frame limit with completed still 0, which the
        // callers check.
        smooth.OnComplete([this] { ++completed; });
        CoroutineHandler::Start(smooth);
        Runner().RunUntil([this] { return completed > 0; }, maxFrames);
        return reports;
    }
    Engine::Action<float> Report() {
        return [this](float v) { reports.push_back(v); };
    }

    std::vector<float> reports;
    int completed = 0;
};

TEST_F(DoSmoothInstructionTest, FloatMovementsStepAtConstantSpeedThroughLoopsYoyosAndReversals) {
    struct Case {
        const char* name;
        float from, to, duration;
        std::function<void(DoSmoothInstruction&)> setup;
        std::vector<float> expected;
    };
    // From 0 to 10 in 2 s is a speed of 5, so each step of 0.5 s adds 2.5. A yoyo turns round on
    // every other run, From swaps the two ends, and calling it twice swaps them back. Loop counts
    // of 0 and 1 both mean a single run. A duration of zero or less, or no distance to cover,
    // reports just the end value once per run. In the overshooting case the second step would
    // reach 1.333 and is held at 1.
    const std::vector<Case> cases = {
        {"one run", 0, 10, 2, [](auto&) {}, {2.5f, 5, 7.5f, 10}},
        {"downward", 10, 0, 2, [](auto&) {}, {7.5f, 5, 2.5f, 0}},
        {"loop of one", 0, 10, 2, [](auto& s) { s.SetLoop(1); }, {2.5f, 5, 7.5f, 10}},
        {"loop of zero", 0, 10, 2, [](auto& s) { s.SetLoop(0); }, {2.5f, 5, 7.5f, 10}},
        {"two runs", 0, 10, 2, [](auto& s) { s.SetLoop(2); }, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}},
        {"yoyo", 0, 10, 2, [](auto& s) { s.SetLoop(2, true); }, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}},
        {"yoyo of three", 0, 1, 1, [](auto& s) { s.SetLoop(3, true); }, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
        {"from", 0, 10, 2, [](auto& s) { s.From(); }, {7.5f, 5, 2.5f, 0}},
        {"from, two runs", 0, 10, 2, [](auto& s) { s.From().SetLoop(2); }, {7.5f, 5, 2.5f, 0, 7.5f, 5, 2.5f, 0}},
        {"from, yoyo", 0, 10, 2, [](auto& s) { s.From().SetLoop(2, true); }, {7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {"from twice", 0, 10, 2, [](auto& s) { s.From().From(); }, {2.5f, 5, 7.5f, 10}},
        {"overshooting step lands", 0, 1, 0.75f, [](auto&) {}, {0.6666667f, 1}},
        {"instant", 0, 10, 0, [](auto&) {}, {10}},
        {"negative duration", 0, 10, -1, [](auto&) {}, {10}},
        {"instant yoyo", 0, 10, 0, [](auto& s) { s.SetLoop(2, true); }, {10, 0}},
        {"instant from", 0, 10, 0, [](auto& s) { s.From(); }, {0}},
        {"no distance", 4, 4, 2, [](auto&) {}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Run stops as soon as completed is above zero, so a value left from the previous case
        // would end this one early.
        completed = 0;
        DoSmoothInstruction smooth(c.from, c.to, c.duration, Report());
        c.setup(smooth);
        auto got = Run(smooth);
        EXPECT_EQ(completed, 1);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "step " << i;
    }
}

TEST_F(DoSmoothInstructionTest, VectorsMoveAlongTheStraightLine) {
    std::vector<Vector3> points;
    DoSmoothInstruction smooth(Vector3(0, 0, 0), Vector3(3, 4, 0), 1.0f, [&](Vector3 v) { points.push_back(v); });
    Run(smooth.SetLoop(2, true));
    // The distance is 5 and takes 1 s, so a half-second step covers 2.5 of it, which is the
    // midpoint (1.5, 2, 0). The second run comes back the same way.
    const std::vector<Vector3> expected = {{1.5f, 2, 0}, {3, 4, 0}, {1.5f, 2, 0}, {0, 0, 0}};
    EXPECT_EQ(points, expected);
    EXPECT_EQ(completed, 1);
    points.clear();
    completed = 0;
    Run(DoSmoothInstruction(Vector3(1, 1, 1), Vector3(2, 2, 2), 0.0f, [&](Vector3 v) { points.push_back(v); }));
    EXPECT_EQ(points, (std::vector<Vector3>{{2, 2, 2}}));
}

TEST_F(DoSmoothInstructionTest, ScaledMovementsHoldAtTimeScaleZeroAndUnscaledOnesGoOn) {
    Engine::Time::SetTimeScale(0.0f);
    Runner().RunFrames(1);
    std::vector<float> unscaled;
    CoroutineHandler::Start(DoSmoothInstruction(0, 10, 2, [&](float v) { unscaled.push_back(v); }).SetUnscaleTime(true));
    CoroutineHandler::Start(DoSmoothInstruction(0, 10, 2, Report()));
    Runner().RunFrames(3);
    EXPECT_EQ(unscaled, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    // The start and the three frames give four steps for each movement. At scale zero the scaled
    // one still reports every time, but its value stays where it began.
    EXPECT_EQ(reports, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(DoSmoothInstructionTest, CompletionActionsRunInTheOrderAddedAndEndlessLoopsNeverComplete) {
    std::vector<std::string> order;
    DoSmoothInstruction smooth(0, 1, 0.5f, Report());
    smooth.OnComplete([&] { order.push_back("first"); }).OnComplete([&] { order.push_back("second"); });
    CoroutineHandler::Start(smooth);
    Runner().RunFrames(3);
    // The movement lasts a single step, so both actions have run by now, in the order they were
    // chained.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    reports.clear();
    // A negative loop count repeats without end, so its completion action must never run.
    auto handle = CoroutineHandler::Start(DoSmoothInstruction(0, 1, 0.5f, Report()).SetLoop(-1, true).OnComplete(
        [&] { order.push_back("endless"); }));
    Runner().RunFrames(20);
    // One report comes from the start and one from each of the 20 frames.
    EXPECT_EQ(reports.size(), 21u);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
