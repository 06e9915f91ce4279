/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline, and delayed calls.
 * Tweens write to local floats and callbacks add lines to events, so the tests compare both the
 * values and the order of calls after each run of frames. A frame lasts 0.25 s unless a test sets
 * another time, so most expected frame numbers are the timeline position divided by 0.25.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
using Engine::Tweens;

class SequenceTest : public TweenTesting::TweenTest {
protected:
    // A linear 0 -> 1 tween of slot, logging its start and completion with the frame number.
    Engine::Tweener<float> Part(const std::string& name, float& slot, float duration) {
        // The getter and setter hold a reference to slot, so the variable must live as long as the
        // tween runs. Linear is set because the default ease would give uneven steps.
        return Tweens::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Stamp("start " + name))
            .OnComplete(Stamp("complete " + name));
    }
    std::function<void()> Stamp(std::string name) {
        // The name is copied into the callback, but the frame number is read when the callback
        // runs.
        return [this, name] { events.push_back(std::to_string(Engine::Time::FrameCount()) + ":" + name); };
    }
};

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalAndCallback) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::NewSequence()
                     .Append(Part("a", a, 1.0f))        // 0 .. 1
                     .Join(Part("b", b, 0.5f))          // 0 .. 0.5
                     .AppendCallback(Stamp("callback"))  // 1
                     .AppendInterval(0.5f)              // to 1.5
                     .Append(Part("c", c, 0.5f))        // 1.5 .. 2
                     .Insert(0.25f, Part("d", d, 0.25f))  // 0.25 .. 0.5
                     .OnComplete(Stamp("complete sequence"))
                     .OnKill(Stamp("kill sequence"));
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the parts belong to it
    Frames(10);
    // A part starts in the frame that reaches its position: d at 0.25 s starts in frame 1, c at
    // 1.5 s in frame 6. Events at the same time keep the order in which they were placed, so b
    // completes before d at 0.5 s, and the callback at 1 s follows the end of a. The two frames
    // after frame 8 must add nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"1:start a", "1:start b", "1:start d", "2:complete b",
                                                "2:complete d", "4:complete a", "4:callback", "6:start c",
                                                "8:complete c", "8:complete sequence", "8:kill sequence"}));
    EXPECT_EQ(a + b + c + d, 4.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EachPartReadsItsStartWhenItsTurnComes) {
    for (bool oneFrame : {false, true}) {
        float x = 0;
        std::vector<float> writes;
        auto to = [&](float end) {
            return Tweens::To([&] { return x; }, [&](float v) { writes.push_back(x = v); }, end, 0.5f)
                .SetEase(Ease::Linear);
        };
        Sequence s = Tweens::NewSequence().Append(to(10.0f)).Append(to(20.0f)).SetUpdate(true);
        if (oneFrame) {
            Runner().SetFrameTime(5.0f);
            Frames(1);
            // One 5 s frame covers both parts, yet each still writes its end value, in order.
            EXPECT_EQ(writes, (std::vector<float>{10.0f, 20.0f}));
        } else {
            Runner().SetFrameTime(0.25f);
            Frames(4);
            // Five writes in four frames: at 0.5 s the first part ends on 10 and the second starts
            // by writing 10. The next value, 15, is halfway from 10 to 20. Had the second part
            // read its start when it was created, it would run from 0 and give 10 there.
            EXPECT_EQ(writes, (std::vector<float>{5.0f, 10.0f, 10.0f, 15.0f, 20.0f}));
        }
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunTheStartCallbackEachLoop) {
    float a = 0, b = 0;
    auto to = [](float& slot, float duration) {
        return Tweens::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, 1.0f, duration)
            .SetEase(Ease::Linear);
    };
    std::vector<std::vector<float>> seen;
    int begins = 0, steps = 0;
    Tweens::NewSequence()
        .AppendCallback([&] { ++begins; })
        .Append(to(a, 0.5f))                  // 0 .. 0.5
        .Append(to(b, 0.25f).SetDelay(0.25f))  // waits until 0.75, ends at 1
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Record("complete"))
        .OnUpdate([&] { seen.push_back({a, b, static_cast<float>(begins)}); });
    Frames(10);
    // A loop lasts 1 s, or four frames. The fourth row already shows the second loop, because the
    // end of the first and the restart happen in the same frame; a and b both at 1 are therefore
    // seen only in the last row. The callback at time 0 runs again on the restart. Ten frames give
    // eight rows, as updates stop on completion.
    const std::vector<std::vector<float>> expected = {
        {0.5f, 0.0f, 1}, {1.0f, 0.0f, 1}, {1.0f, 0.0f, 1},
        {0.0f, 0.0f, 2},  // the restart puts both parts back to their start values
        {0.5f, 0.0f, 2}, {1.0f, 0.0f, 2}, {1.0f, 0.0f, 2}, {1.0f, 1.0f, 2},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    float a = 0, b = 0;
    int calls = 0;
    auto to = [](float& slot) {
        return Tweens::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    };
    std::vector<std::vector<float>> seen;
    Tweens::NewSequence()
        .Append(to(a))
        .AppendCallback([&] { ++calls; })
        .Append(to(b))
        .SetLoops(2, LoopType::Yoyo)
        .OnUpdate([&] { seen.push_back({a, b, static_cast<float>(calls)}); });
    Frames(9);
    // The turn does not reset anything, so the fourth row shows both parts at 1. On the way back
    // the parts undo in reverse order, b before a. The callback at 0.5 s runs a second time when
    // the timeline passes it backwards, in the sixth row.
    const std::vector<std::vector<float>> expected = {
        {0.5f, 0.0f, 0}, {1.0f, 0.0f, 1}, {1.0f, 0.5f, 1}, {1.0f, 1.0f, 1},  // forward
        {1.0f, 0.5f, 1}, {1.0f, 0.0f, 2}, {0.5f, 0.0f, 2}, {0.0f, 0.0f, 2},  // backward
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SequenceTest, KillAndCompleteReachThePartsAndCallbacks) {
    float a = 0, b = 0;
    Sequence killed = Tweens::NewSequence()
                          .Append(Part("a", a, 1.0f).OnKill(Record("kill a")))
                          .OnComplete(Record("complete sequence"))
                          .OnKill(Record("kill sequence"));
    Frames(1);
    // Killing stops everything where it is: a stays at 0.25 and no complete callback runs. The
    // part's kill callback comes before the sequence's.
    killed.Kill();
    EXPECT_EQ(events, (std::vector<std::string>{"1:start a", "kill a", "kill sequence"}));
    EXPECT_EQ(a, 0.25f);
    events.clear();

    Tween part = Part("b", b, 1.0f);
    Sequence completed = Tweens::NewSequence()
                             .Append(part)
                             .AppendCallback(Record("callback"))
                             .AppendInterval(3.0f)
                             .OnComplete(Record("complete sequence"));
    // Runs the rest of the timeline at once, including the start of a part that has not begun, and
    // skips the 3 s interval. No frame passes, so the stamps still show frame 1.
    completed.Complete();
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"1:start b", "1:complete b", "callback", "complete sequence"}));
    EXPECT_FALSE(part.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
    float x = 0, y = 0, z = 0;
    // At 10 s it is far from done when the test ends, so it can show that being refused by the
    // sequence did not stop it.
    Tween started = Part("started", x, 10.0f);
    Frames(1);
    Tween nested = Part("nested", y, 1.0f);
    Tween endless = Part("endless", z, 0.5f).SetLoops(-1);
    // started is refused because it is already running. nested takes 0 to 1 s and endless, cut to
    // one loop, takes 1 to 1.5 s; a truly endless part would leave no end for the timeline.
    Sequence s = Tweens::NewSequence().Append(started).Append(nested).Append(endless);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "a sequence takes only"));
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "endless loops plays one loop"));
    Frames(1);

    // A part is controlled only through its sequence, so both calls leave it active and playing.
    // Pausing the sequence below does reach it.
    nested.Kill();
    nested.Pause();
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "Kill on a tween inside a sequence"));
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(nested.IsPlaying());
    // The timeline is fixed once the sequence has started. The refused tween stays active outside
    // it, which is why it counts towards the total below.
    s.Append(Part("late", x, 10.0f));
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "Append on a tween that has already started"));
    s.Pause();
    EXPECT_FALSE(nested.IsPlaying());
    s.Play();

    Frames(6);  // nested ends at 1 s, endless at 1.5 s
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(started.IsActive());  // it kept running on its own
    EXPECT_EQ(Tweens::ActiveCount(), 2);  // started, and the late tween that was never placed

    Tweens::SetLogLevel(Engine::TweenLogLevel::ErrorsOnly);
    Log().Clear();
    // The refusal is the same as before, but at this log level it must not write a warning.
    Tweens::NewSequence().Append(started);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(SequenceTest, EmptySequenceCompletesOnTheNextUpdate) {
    // Completion waits for an update, so callbacks can still be attached after the sequence is
    // created.
    Sequence s = Tweens::NewSequence().OnComplete(Record("complete"));
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayedCall) {
    struct Case {
        float timeScale;
        bool unscaled;
        int firesAtFrame;  // 0: never within the run
    };
    // One second at 0.25 s a frame is 4 frames, or 2 at double speed. At scale 0 scaled time
    // stands still and the call does not fire in the 6 frames, while an unscaled call still fires
    // at frame 4.
    const Case cases[] = {{1.0f, false, 4}, {0.0f, false, 0}, {0.0f, true, 4}, {2.0f, false, 2}};
    for (const auto& c : cases) {
        Engine::Time::SetTimeScale(c.timeScale);
        int firedAt = 0;
        Tween call = Tweens::DelayedCall(1.0f, [&] { firedAt = Engine::Time::FrameCount(); }).SetUpdate(c.unscaled);
        // The frame count carries on from case to case, so only the difference from this start can
        // be compared.
        int start = Engine::Time::FrameCount();
        Frames(6);
        EXPECT_EQ(firedAt == 0 ? 0 : firedAt - start, c.firesAtFrame) << c.timeScale << " " << c.unscaled;
        // The call at scale 0 is still waiting here. Left alive, it could fire in a later case and
        // write to a firedAt that no longer exists.
        call.Kill();
    }
    Engine::Time::SetTimeScale(1.0f);
    bool fired = false;
    Tween stopped = Tweens::DelayedCall(0.5f, [&] { fired = true; });
    Frames(1);
    // Killed at 0.25 s, halfway to its time; the four frames after that go well past 0.5 s.
    stopped.Kill();
    Frames(4);
    EXPECT_FALSE(fired);
}

}  // namespace
