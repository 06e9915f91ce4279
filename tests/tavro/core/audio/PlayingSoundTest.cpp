/*
 * Checks the handle that AudioHandler::Start returns through the stages of a sound: live, paused,
 * fading, looping, stopped, disposed and refused. The tests start generated clips, move time on
 * with Runner().RunFrames or Peak, and then read the handle back. At this frame rate 12 frames are
 * 0.2 s, so frame counts are chosen just short of or just past the moment a clip or fade ends. The
 * error log is the second thing observed: it gathers entries over a test, so counts are compared
 * with an earlier reading or taken after a clear.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/io/Log.h"
#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/audio/AudioHandler.h"
#include "tavro/core/audio/AudioStream.h"
#include "tavro/core/audio/PlayingSound.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/CoroutineHandler.h"

namespace {

using Engine::LogLevel;
using Tavro::CoroutineHandler;
using Tavro::Audio::AudioHandler;
using Tavro::Audio::PlayingSound;
using Tavro::SceneManagement::SceneLoaderBase;

class PlayingSoundTest : public TavroTests::FrameworkAudioTest {
protected:
    // Counts error entries carrying the message that a call on a finished sound logs; the total
    // runs over the whole test, so compare it with an earlier reading.
    size_t Completed() { return CountOf(PlayingSound::kCompletedMessage); }
    // Matches by substring among entries of level Error, so warnings and exceptions are not
    // counted, and an entry counts once however often it holds the text.
    size_t CountOf(const std::string& text) {
        size_t n = 0;
        for (const auto& e : Log().Entries(LogLevel::Error))
            if (e.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // A sound that played and was stopped: its handle once was live.
    PlayingSound Gone() {
        // The check before Stop proves that the sound really started. Without it a refused start
        // would yield a plain empty handle, and the tests for gone handles would pass without
        // testing one.
        auto handle = AudioHandler({Clip(0.5f, "gone")}).Start();
        EXPECT_FALSE(handle.IsEmpty());
        handle.Stop();
        return handle;
    }
};

// A handle whose sound has ended must answer neutral values and log one error per checked call,
// while a handle that never had a sound gives the same answers silently.
TEST_F(PlayingSoundTest, GoneHandleAnswersItsDefaultsAndLogsOncePerCheckedCall) {
    Engine::AudioMixerGroup mixer("mixer");
    // The call carries its own expectation on the returned value; logs says whether it must add
    // one completed message when made on a gone handle.
    struct Case {
        const char* name;
        std::function<void(const PlayingSound&)> call;
        bool logs;
    };
    // Rows with true go through the check that logs; the last six answer quietly, so stopping
    // twice is no error. Note that TimeLeft and Length fall back to 0.1 rather than 0, and Volume
    // and Pitch to 1.
    const std::vector<Case> cases = {
        {"IsPaused", [](const PlayingSound& s) { EXPECT_FALSE(s.IsPaused()); }, true},
        {"Volume", [](const PlayingSound& s) { EXPECT_EQ(s.Volume(), 1.0f); }, true},
        {"Mute", [](const PlayingSound& s) { EXPECT_FALSE(s.Mute()); }, true},
        {"Loop", [](const PlayingSound& s) { EXPECT_FALSE(s.Loop()); }, true},
        {"IgnoreListenerPause", [](const PlayingSound& s) { EXPECT_FALSE(s.IgnoreListenerPause()); }, true},
        {"Time", [](const PlayingSound& s) { EXPECT_EQ(s.Time(), 0.0f); }, true},
        {"Loops", [](const PlayingSound& s) { EXPECT_EQ(s.Loops(), 0); }, true},
        {"Pitch", [](const PlayingSound& s) { EXPECT_EQ(s.Pitch(), 1.0f); }, true},
        {"MixerGroup", [](const PlayingSound& s) { EXPECT_EQ(s.MixerGroup(), nullptr); }, true},
        {"TimeLeft", [](const PlayingSound& s) { EXPECT_FLOAT_EQ(s.TimeLeft(), 0.1f); }, true},
        {"float", [](const PlayingSound& s) { EXPECT_FLOAT_EQ(static_cast<float>(s), 0.1f); }, true},
        {"set Volume", [](const PlayingSound& s) { s.Volume(0.5f); }, true},
        {"set Pitch", [](const PlayingSound& s) { s.Pitch(2.0f); }, true},
        {"set MixerGroup", [&](const PlayingSound& s) { s.MixerGroup(&mixer); }, true},
        {"set Loops", [](const PlayingSound& s) { s.Loops(3); }, true},
        {"set Loop", [](const PlayingSound& s) { s.Loop(true); }, true},
        {"set Mute", [](const PlayingSound& s) { s.Mute(true); }, true},
        {"set Time", [](const PlayingSound& s) { s.Time(0.2f); }, true},
        {"FadeVolume", [](const PlayingSound& s) { s.FadeVolume(0.0f, 1.0f); }, true},
        {"Pause", [](const PlayingSound& s) { s.Pause(true); }, true},
        {"IsPlaying", [](const PlayingSound& s) { EXPECT_FALSE(s.IsPlaying()); }, false},
        {"IsSequence", [](const PlayingSound& s) { EXPECT_FALSE(s.IsSequence()); }, false},
        {"Clip", [](const PlayingSound& s) { EXPECT_EQ(s.Clip(), nullptr); }, false},
        {"Length", [](const PlayingSound& s) { EXPECT_FLOAT_EQ(s.Length(), 0.1f); }, false},
        {"Stop", [](const PlayingSound& s) { s.Stop(); }, false},
        {"Stop(fade)", [](const PlayingSound& s) { s.Stop(1.0f); }, false},
    };
    const PlayingSound gone = Gone();
    for (const auto& c : cases) {
        // Read afresh for every row, because the log still holds the messages of the rows before.
        const size_t before = Completed();
        c.call(gone);
        EXPECT_EQ(Completed(), before + (c.logs ? 1 : 0)) << c.name;
        // The same lambda runs again on two forms of empty handle. Its value expectations must
        // hold there too, but the count has to stay where the gone handle left it.
        c.call(PlayingSound::Empty());
        c.call(PlayingSound());
        EXPECT_EQ(Completed(), before + (c.logs ? 1 : 0)) << c.name << " on an empty handle";
    }
    // The stopped pooled stream was not touched by the calls above.
    auto next = AudioHandler({Clip(0.5f, "next")}).Start();
    // The setters above asked for volume 0.5, pitch 2 and mute. Had a stale handle reached a
    // stream that is later reused, the new sound could start with those values.
    EXPECT_EQ(next.Volume(), 1.0f);
    EXPECT_EQ(next.Pitch(), 1.0f);
    EXPECT_FALSE(next.Mute());
}

TEST_F(PlayingSoundTest, LiveHandleReadsAndChangesItsSound) {
    Engine::AudioMixerGroup mixer("mixer");
    auto* clip = Clip(1.0f, "live");
    auto handle = AudioHandler({clip}).IgnorePause(true).Start();
    EXPECT_EQ(handle.Clip(), clip);
    EXPECT_TRUE(handle.IgnoreListenerPause());
    EXPECT_FALSE(handle.IsSequence());
    EXPECT_FALSE(handle.Loop());
    EXPECT_EQ(handle.Loops(), 0);

    // The setters chain because each hands back something the next can be called on. The 1 s clip
    // at pitch 0.5 lasts 1 / 0.5 = 2 s, and the position is subtracted unscaled, so 2.0 - 0.3 =
    // 1.7 s are left.
    handle.Volume(0.25f).Pitch(0.5f).MixerGroup(&mixer).Mute(true).Time(0.3f);
    EXPECT_FLOAT_EQ(handle.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(handle.Pitch(), 0.5f);
    EXPECT_EQ(handle.MixerGroup(), &mixer);
    EXPECT_TRUE(handle.Mute());
    EXPECT_NEAR(handle.Time(), 0.3f, 1e-3f);
    EXPECT_NEAR(handle.TimeLeft(), 2.0f - 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(handle.Length(), 2.0f);
    // The sound is running with volume 0.25, so silence over these six frames comes from the mute.
    EXPECT_EQ(Peak(6), 0.0f);

    // A negative volume is not clamped to silence: -3 reads back as full volume 1. Looping shows
    // up in Loops as -1.
    handle.Volume(-3.0f).Mute(false).Loop(true);
    EXPECT_FLOAT_EQ(handle.Volume(), 1.0f);
    EXPECT_TRUE(handle.Loop());
    EXPECT_EQ(handle.Loops(), -1);
    EXPECT_GT(Peak(6), 0.2f);
    handle.Loop(false);
    EXPECT_FALSE(handle.Loop());
    EXPECT_EQ(Completed(), 0u);
}

TEST_F(PlayingSoundTest, SequenceHandleCountsItsRemainingPlaysAndAnswersItsFullLength) {
    AudioHandler request({Clip(0.2f, "A")});
    auto handle = request.Intervals({0.25f}).Loops(3).Start();
    ASSERT_TRUE(handle.IsSequence());
    // Compared with the request's own calculation rather than a fixed number, so handle and
    // request cannot drift apart. No frame has run yet, so the time left is still the full length.
    EXPECT_FLOAT_EQ(handle.Length(), request.CalculateFullLength());
    EXPECT_FLOAT_EQ(handle.TimeLeft(), request.CalculateFullLength());
    EXPECT_EQ(handle.Loops(), 3);
    EXPECT_FALSE(handle.Loop());
    // Three plays, even with an interval of 0.25 s after each, take 3 * 0.45 = 1.35 s. The 120
    // frames below are 2 s, so the handle is still live because looping replaced the count of 3 by
    // -1.
    handle.Loop(true);
    EXPECT_EQ(handle.Loops(), -1);
    EXPECT_TRUE(handle.Loop());
    Runner().RunFrames(120);
    EXPECT_FALSE(handle.IsEmpty());
}

TEST_F(PlayingSoundTest, PausedHandleResumesWhereItStopped) {
    auto handle = AudioHandler({Clip(0.5f, "A")}).Start();
    EXPECT_GT(Peak(12), 0.2f);  // 0.2 s heard
    handle.Pause(true);
    EXPECT_TRUE(handle.IsPaused());
    const float at = handle.Time();
    // 60 frames are 1 s, twice the clip's length: a pause that merely muted the sound would have
    // let it finish here and emptied the handle.
    EXPECT_EQ(Peak(60), 0.0f);
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_FLOAT_EQ(handle.Time(), at);

    handle.Pause(false);
    EXPECT_FALSE(handle.IsPaused());
    EXPECT_GT(Peak(12), 0.2f);  // the remaining 0.3 s play, not a fresh start of 0.5 s
    // 12 + 12 + 8 = 32 unpaused frames are about 0.53 s, just past the 0.5 s clip. Had it
    // restarted on resuming, only 20 frames would have played and the handle would still be live.
    Runner().RunFrames(8);
    EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(PlayingSoundTest, FadeVolumeReachesTheTargetThenCallsBack) {
    auto handle = AudioHandler({Clip(2.0f, "A")}).Start();
    int called = 0;
    handle.FadeVolume(0.0f, 0.5f, [&] { ++called; });
    // The 0.5 s fade takes 30 frames. At 15 it is under way and the callback has not run; at 35 it
    // is over and the callback has run once.
    Runner().RunFrames(15);
    EXPECT_GT(handle.Volume(), 0.0f);
    EXPECT_EQ(called, 0);
    Runner().RunFrames(20);
    EXPECT_EQ(handle.Volume(), 0.0f);
    EXPECT_EQ(called, 1);
    // Fading to zero does not end the sound; it goes on silently until stopped or finished.
    EXPECT_FALSE(handle.IsEmpty());
    // A fade of 0.5 s would need 30 frames, yet two are enough because the volume is already 0.
    // Only 37 of the clip's 120 frames have passed, so it did not simply run out.
    handle.Stop(0.5f);
    Runner().RunFrames(2);
    EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(PlayingSoundTest, LoopingHandleWarnsOnCompletionListenersInTheEditorOnly) {
    for (auto platform : {Engine::RuntimePlatform::Desktop, Engine::RuntimePlatform::Editor}) {
        Engine::Platform::SetCurrent(platform);
        // Cleared per platform, so that the count below belongs to this pass alone.
        Log().Clear();
        auto handle = AudioHandler({Clip(0.2f, "A")}).Start();
        int completes = 0;
        int stops = 0;
        // Loop comes first in the chain, so the sound is already looping when the listeners are
        // attached, which is what the editor message reports. It appears once although two
        // listeners are added.
        handle.Loop(true).OnComplete([&] { ++completes; }).OnStop([&] { ++stops; });
        EXPECT_EQ(CountOf("the sound is in the loop"), platform == Engine::RuntimePlatform::Editor ? 1u : 0u);
        // One second covers five lengths of the 0.2 s clip, and none of these passes counts as a
        // completion. The explicit stop then raises OnStop but still not OnComplete.
        Runner().RunFrames(60);
        EXPECT_EQ(completes, 0);
        handle.Stop();
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(completes, 0);
    }
}

TEST_F(PlayingSoundTest, EqualsWantsTheSameLiveSoundWhileEqualityAlsoMatchesTwoEmpties) {
    auto first = AudioHandler({Clip(0.5f, "A")}).Start();
    auto second = AudioHandler({Clip(0.5f, "B")}).Start();
    const PlayingSound copy = first;
    const PlayingSound gone = Gone();
    const PlayingSound none;
    // The field equals is the expected result of Equals, and equal that of operator==; they differ
    // just where both handles are empty.
    struct Case {
        const char* name;
        const PlayingSound& a;
        const PlayingSound& b;
        bool equals;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same sound", first, copy, true, true},
        {"other sound", first, second, false, false},
        {"live and empty", first, PlayingSound::Empty(), false, false},
        {"empty and live", PlayingSound::Empty(), first, false, false},
        {"two empties", PlayingSound::Empty(), none, false, true},
        {"gone and empty", gone, PlayingSound::Empty(), false, true},
    };
    // Handles that compare equal must hash alike or unordered containers break, including a gone
    // handle against an empty one. Unequal handles may share a hash, so they are not checked.
    const std::hash<PlayingSound> hash;
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equals) << c.name;
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(hash(c.a), hash(c.b)) << c.name;
        }
    }
}

TEST_F(PlayingSoundTest, TryGetSourceGivesOnlyALivePooledSource) {
    auto pooled = AudioHandler({Clip(0.5f, "A")}).Start();
    Engine::AudioSource* source = nullptr;
    EXPECT_TRUE(pooled.TryGetSource(source));
    EXPECT_EQ(source, pooled.Stream()->source());

    auto* own = Engine::GameObject::Create("own")->AddComponent<Engine::AudioSource>();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // This sound plays on a source the caller supplied. The handle is live, but TryGetSource
    // refuses it and must also overwrite the pooled pointer left in source by the call above.
    auto custom = AudioHandler({Clip(0.5f, "B")}).Start(own);
#pragma GCC diagnostic pop
    ASSERT_FALSE(custom.IsEmpty());
    EXPECT_FALSE(custom.TryGetSource(source));
    EXPECT_EQ(source, nullptr);

    pooled.Stop();
    EXPECT_FALSE(pooled.TryGetSource(source));
    EXPECT_EQ(source, nullptr);
    // Two calls were refused, yet just one completed message is logged: refusing a live custom
    // source is not reported as a finished sound.
    EXPECT_EQ(Completed(), 1u);
}

TEST_F(PlayingSoundTest, DisposedHandleForgetsItsSoundWhichPlaysOn) {
    auto handle = AudioHandler({Clip(0.5f, "A")}).Start();
    // Taken before Dispose, since the emptied handle no longer leads to the sound. Dispose also
    // clears the stream's stop callback, so nothing calls back on behalf of the dropped handle.
    auto stream = handle.Stream();
    handle.Dispose();
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_FALSE(static_cast<bool>(stream->OnStop));
}

// The handle is taken by value and so lives in the coroutine's frame across suspensions; done is a
// reference and must outlive the routine.
Engine::Routine AwaitSound(PlayingSound sound, bool& done) {
    co_await sound.Wait();
    done = true;
}

TEST_F(PlayingSoundTest, RoutineWaitsWhileLiveOrWhileSoundsAreRefused) {
    bool done = false;
    CoroutineHandler::Start(AwaitSound(AudioHandler({Clip(0.3f, "A")}).Start(), done));
    // The 0.3 s clip lasts 18 frames: after 12 the routine still waits, after 24 it has gone on.
    Runner().RunFrames(12);
    EXPECT_FALSE(done);
    Runner().RunFrames(12);
    EXPECT_TRUE(done);

    // Once the transition has obscured the screen, Start refuses sounds and returns an empty
    // handle. Such a handle still asks to be waited for, until load progress 0.6 lets it go.
    SceneLoaderBase::SimulateTransition(Engine::Action<>(), Engine::Action<>());
    SceneLoaderBase::ScreenObscured();
    PlayingSound refused = AudioHandler({Clip(0.3f, "B")}).Start();
    ASSERT_TRUE(refused.IsEmpty());
    EXPECT_TRUE(refused.KeepWaiting());
    SceneLoaderBase::ChangeLoadProgress(0.6f);
    EXPECT_FALSE(refused.KeepWaiting());
}

}  // namespace
