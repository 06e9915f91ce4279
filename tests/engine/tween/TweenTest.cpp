#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Color;
using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::Tweens;
using TweenTesting::TweenTest;

// A float the tweens drive, with every value written.
struct Value {
    float x = 0.0f;
    std::vector<float> writes;
    auto Get() {
        return [this] { return x; };
    }
    auto Set() {
        return [this](float v) {
            x = v;
            writes.push_back(v);
        };
    }
};

TEST_F(TweenTest, FloatTweenRunsFromTheGetterToTheEndAndEnds) {
    Value v;
    int completed = 0;
    Tween t = Tweens::To(v.Get(), v.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(v.writes.empty());  // nothing happens before the first frame
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 1);

    Frames(3);
    EXPECT_EQ(v.writes, (std::vector<float>{2.5f, 5.0f, 7.5f}));
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(v.x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(2);
    EXPECT_EQ(v.writes.size(), 4u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Value v;
    Tweens::To(v.Get(), v.Set(), 8.0f, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(v.x, 6.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Value v;
    Tweens::To(v.Get(), v.Set(), 8.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Record("start"));
    Frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(v.writes.empty());
    v.x = 4.0f;  // changed during the delay
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(v.x, 4.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(v.x, 5.0f);
}

TEST_F(TweenTest, IntTweenRoundsHalfToEven) {
    int32_t n = 0;
    std::vector<int32_t> writes;
    Runner().SetFrameTime(0.125f);
    Tweens::To([&] { return n; }, [&](int32_t v) { writes.push_back(n = v); }, 4, 1.0f).SetEase(Ease::Linear);
    Frames(8);
    // 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4
    EXPECT_EQ(writes, (std::vector<int32_t>{0, 1, 2, 2, 2, 3, 4, 4}));
}

TEST_F(TweenTest, IntTweenStaysInsideTheInt32Range) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    int32_t n = kMin;
    Tweens::To([&] { return n; }, [&](int32_t v) { n = v; }, kMax, 1.0f).SetEase(Ease::OutBack);
    Frames(2);
    EXPECT_EQ(n, kMax);  // overshoot saturates
    Frames(2);
    EXPECT_EQ(n, kMax);

    int32_t m = kMax - 1;
    Tweens::To([&] { return m; }, [&](int32_t v) { m = v; }, 10, 1.0f).SetRelative();
    Frames(4);
    EXPECT_EQ(m, kMax);
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
    Color c(0.0f, 0.0f, 0.0f, 1.0f);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1.0f, 0.5f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST_F(TweenTest, StartValueSources) {
    Value virt;
    Tweens::Virtual(2.0f, 6.0f, 1.0f, virt.Set()).SetEase(Ease::Linear);
    Value from;
    from.x = 100.0f;
    Tweens::To(from.Get(), from.Set(), 10.0f, 1.0f).From(6.0f).SetEase(Ease::Linear);
    Value relative;
    relative.x = 3.0f;
    Tweens::To(relative.Get(), relative.Set(), 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(virt.x, 3.0f);
    EXPECT_EQ(from.x, 7.0f);
    EXPECT_EQ(relative.x, 3.5f);
    Frames(3);
    EXPECT_EQ(virt.x, 6.0f);
    EXPECT_EQ(from.x, 10.0f);
    EXPECT_EQ(relative.x, 5.0f);
}

TEST_F(TweenTest, MissingGetterOrSetterGivesAnInactiveHandle) {
    float x = 0;
    auto a = Tweens::To(std::function<float()>{}, [&](float v) { x = v; }, 1.0f, 1.0f);
    auto b = Tweens::To([&] { return x; }, std::function<void(float)>{}, 1.0f, 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 2u);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

class ZeroDuration : public TweenTest, public ::testing::WithParamInterface<float> {};

TEST_P(ZeroDuration, CompletesOnTheNextUpdateNotInTheCall) {
    Engine::Time::SetTimeScale(GetParam());
    Value v;
    Tween t = Tweens::To(v.Get(), v.Set(), 5.0f, 0.0f).OnComplete(Record("complete")).OnKill(Record("kill"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(v.x, 5.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ZeroDuration, ::testing::Values(1.0f, 0.0f));

// Makes a tween in its first Update: it advances by that frame's time in the same frame.
class TweenStarter : public Engine::Behaviour {
public:
    Value* value = nullptr;
    float seenRightAfter = -1.0f;
    void Update() override {
        if (seenRightAfter >= 0.0f) return;
        Tweens::To(value->Get(), value->Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
        seenRightAfter = value->x;
    }
};

TEST_F(TweenTest, TweenMadeInUpdateAdvancesInThatFrame) {
    Value v;
    auto* starter = Engine::GameObject::Create("starter")->AddComponent<TweenStarter>();
    starter->value = &v;
    Frames(1);
    EXPECT_EQ(starter->seenRightAfter, 0.0f);
    EXPECT_EQ(v.x, 2.5f);
}

TEST_F(TweenTest, TweenMadeInACallbackWaitsForTheNextPass) {
    // A chain like a colour cycle: each completion starts the next step.
    Value v;
    int steps = 0;
    std::function<void()> next = [&] {
        ++steps;
        Tweens::To(v.Get(), v.Set(), static_cast<float>(steps * 10), 0.25f).SetEase(Ease::Linear).OnComplete(next);
    };
    next();
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(v.x, 10.0f);
    Frames(2);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(v.x, 30.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, CallbackOrder) {
    Value v;
    Tweens::To(v.Get(), v.Set(), 1.0f, 0.5f)
        .SetLoops(2)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                                "complete", "kill"}));
}

TEST_F(TweenTest, Loops) {
    struct Case {
        int32_t loops;
        LoopType type;
        std::vector<float> writes;
        int steps;
    };
    const Case cases[] = {
        {2, LoopType::Restart, {2.5f, 5.0f, 7.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f}, 2},
        {2, LoopType::Yoyo, {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f}, 2},
        {3, LoopType::Yoyo, {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f}, 3},
        {0, LoopType::Restart, {2.5f, 5.0f, 7.5f, 10.0f}, 1},  // 0 counts as 1
    };
    for (const auto& c : cases) {
        Value v;
        int steps = 0;
        Tween t = Tweens::To(v.Get(), v.Set(), 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; });
        Frames(static_cast<int>(c.writes.size()) + 2);
        EXPECT_EQ(v.writes, c.writes) << c.loops;
        EXPECT_EQ(steps, c.steps) << c.loops;
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndHasNoEnd) {
    Value v;
    int steps = 0;
    Tween t = Tweens::To(v.Get(), v.Set(), 1.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete(Record("complete"))
                  .OnKill(Record("kill"));
    Frames(9);  // 2.25 s
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(v.x, 0.5f);
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "endless"));
    t.Kill(true);  // no end to jump to: killed as it is
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
}

TEST_F(TweenTest, KillAndComplete) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> act;
        float value;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, 2.5f, {"kill"}},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, {"update", "step", "complete", "kill"}},
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, {"update", "step", "complete", "kill"}},
    };
    for (const auto& c : cases) {
        Value v;
        Tween t = Tweens::To(v.Get(), v.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
        Frames(1);
        t.OnUpdate(Record("update"))
            .OnStepComplete(Record("step"))
            .OnComplete(Record("complete"))
            .OnKill(Record("kill"));
        c.act(t);
        EXPECT_EQ(v.x, c.value) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        Frames(2);
        EXPECT_EQ(v.x, c.value) << c.name;
        events.clear();
    }
}

TEST_F(TweenTest, CompleteDuringTheDelayStartsAndEnds) {
    Value v;
    v.x = 1.0f;
    Tweens::To(v.Get(), v.Set(), 3.0f, 1.0f).SetDelay(5.0f).OnStart(Record("start")).OnComplete(Record("complete"))
        .Complete();
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    Engine::Time::SetTimeScale(0.0f);
    Value scaled, unscaled;
    Tweens::To(scaled.Get(), scaled.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(unscaled.Get(), unscaled.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Frames(2);
    EXPECT_EQ(scaled.x, 0.0f);
    EXPECT_EQ(unscaled.x, 5.0f);
    Engine::Time::SetTimeScale(2.0f);
    Frames(1);
    EXPECT_EQ(scaled.x, 5.0f);
    EXPECT_EQ(unscaled.x, 7.5f);
}

TEST_F(TweenTest, GamePauseResumesOnlyTheTweensItPaused) {
    Value before, running;
    Tween pausedBefore = Tweens::To(before.Get(), before.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween live = Tweens::To(running.Get(), running.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    pausedBefore.Pause();
    EXPECT_FALSE(pausedBefore.IsPlaying());
    EXPECT_TRUE(pausedBefore.IsActive());

    // The framework's pause: note the paused ones, pause all, keep the difference.
    std::vector<Tween> already = Tweens::PausedTweens();
    ASSERT_EQ(already, std::vector<Tween>{pausedBefore});
    EXPECT_EQ(Tweens::PauseAll(), 1);
    std::vector<Tween> pausedByUs;
    for (const Tween& t : Tweens::PausedTweens())
        if (std::find(already.begin(), already.end(), t) == already.end()) pausedByUs.push_back(t);
    ASSERT_EQ(pausedByUs, std::vector<Tween>{live});
    EXPECT_EQ(Tweens::PausedTweens(), (std::vector<Tween>{pausedBefore, live}));  // creation order

    Frames(2);
    EXPECT_EQ(before.x, 2.5f);
    EXPECT_EQ(running.x, 2.5f);
    for (const Tween& t : pausedByUs) t.Play();
    Frames(1);
    EXPECT_EQ(before.x, 2.5f);
    EXPECT_EQ(running.x, 5.0f);
    EXPECT_FALSE(pausedBefore.IsPlaying());

    EXPECT_EQ(Tweens::PlayAll(), 1);
    Frames(1);
    EXPECT_EQ(before.x, 5.0f);
    EXPECT_EQ(Tweens::PauseAll(), 2);
    EXPECT_EQ(Tweens::PauseAll(), 0);
}

class Recycling : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Recycling, HandlesOfEndedTweensStayInert) {
    Tweens::SetRecycling(GetParam());
    Value a, b, c;
    Tween killed = Tweens::To(a.Get(), a.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween completed = Tweens::To(a.Get(), a.Set(), 10.0f, 0.25f);
    Frames(1);
    killed.Kill();
    EXPECT_FALSE(completed.IsActive());

    // The new tweens take the old slots; the old handles must not reach them.
    Tween fresh = Tweens::To(b.Get(), b.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnKill(Record("fresh killed"));
    Tween other = Tweens::To(c.Get(), c.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_TRUE(fresh.Id().slot == killed.Id().slot || fresh.Id().slot == completed.Id().slot);
    EXPECT_FALSE(fresh == killed);
    EXPECT_FALSE(other == completed);
    for (const Tween& old : {killed, completed}) {
        EXPECT_FALSE(old.IsActive());
        EXPECT_FALSE(old.IsPlaying());
        old.Pause();
        old.Complete();
        old.Kill(true);
        old.Kill();
        Tween(old).SetDelay(3.0f).SetLoops(4).OnComplete(Record("old complete"));
    }
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    Frames(1);
    EXPECT_EQ(b.x, 2.5f);
    EXPECT_EQ(c.x, 2.5f);
    Frames(3);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"fresh killed"});
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, Recycling, ::testing::Bool());

TEST_F(TweenTest, VerboseLoggingReportsUsesOfEndedHandles) {
    Value v;
    Tween t = Tweens::To(v.Get(), v.Set(), 1.0f, 0.0f);
    Frames(1);
    t.Kill();
    EXPECT_EQ(Log().Count(Engine::LogLevel::Info), 0u);
    Tweens::SetLogLevel(Engine::TweenLogLevel::Verbose);
    t.Kill();
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Info, "Kill on a tween that has ended"));
}

TEST_F(TweenTest, KillByTarget) {
    int rect = 0, image = 0;
    Value a, b, c;
    Tweens::To(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(&rect);
    Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&rect).OnComplete(Record("b complete"));
    Tween keep = Tweens::To(c.Get(), c.Set(), 1.0f, 1.0f).SetTarget(&image);
    EXPECT_EQ(Tweens::Kill(&rect, true), 2);
    EXPECT_EQ(b.x, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"b complete"});
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayEndOtherTweens) {
    Value a, b, c;
    Tween second = Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f).OnKill(Record("b killed"));
    Tweens::To(a.Get(), a.Set(), 1.0f, 0.25f).OnComplete([&] {
        second.Kill();
        Tweens::KillAll();
    });
    Tweens::To(c.Get(), c.Set(), 1.0f, 1.0f).OnKill(Record("c killed"));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"b killed", "c killed"}));
    EXPECT_EQ(b.writes.size(), 1u);  // it ran before a, in creation order
    EXPECT_TRUE(c.writes.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SafeModeKillsAFailingTween) {
    Value ok;
    int calls = 0;
    Tween failing = Tweens::To([] { return 0.0f; },
                               [&](float) {
                                   if (++calls == 2) throw std::runtime_error("target gone");
                               },
                               1.0f, 1.0f)
                        .OnKill(Record("killed"));
    Tweens::To(ok.Get(), ok.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(events, std::vector<std::string>{"killed"});
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "Tween: a callback failed: target gone"));
    EXPECT_EQ(ok.x, 0.75f);
}

TEST_F(TweenTest, WithoutSafeModeTheExceptionReachesTheFrame) {
    Tweens::SetSafeMode(false);
    Tween failing = Tweens::Virtual(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("boom"); });
    Frames(1);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Exception, "boom"));
    EXPECT_TRUE(failing.IsActive());
    failing.Kill();
    Value v;
    Tweens::To(v.Get(), v.Set(), 1.0f, 0.25f);
    Frames(1);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AnEngineResetDropsTweensAndTheHookComesBack) {
    Value old;
    Tween t = Tweens::To(old.Get(), old.Set(), 1.0f, 1.0f).OnKill(Record("old killed"));
    Frames(1);
    Engine::Application::ResetForTests();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(t.IsActive());

    Value v;
    Tweens::To(v.Get(), v.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(old.writes.size(), 1u);
    EXPECT_TRUE(events.empty());  // dropped without callbacks
}

}  // namespace
