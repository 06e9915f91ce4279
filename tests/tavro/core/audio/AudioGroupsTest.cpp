/*
 * Checks the FX, VOICE and MUSIC groups below the level of requests: volumes and mutes as heard
 * and as saved, timed fades, the pool of reusable streams, and the gate that refuses sounds during
 * a scene transition. Most tests start a sound with Start, move time on with RunFrames or Peak,
 * and then look at the stream, the group or the callbacks. Groups are static and read their saved
 * values after a reset, which some tests use to reload them in the middle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace {

using Tavro::Audio::AudioControllerBase;
using Tavro::Audio::AudioGroupSettings;
using Tavro::Audio::AudioStream;
using Tavro::Audio::AudioStreamContainer;
using Tavro::Audio::StreamRequest;

class AudioGroupsTest : public TavroTests::FrameworkAudioTest {
protected:
    static AudioStreamContainer& Group(int32_t index) { return AudioControllerBase::GetGroup(index); }

    // A single sound started as a request would: the solo step, then a free pooled stream.
    static std::shared_ptr<AudioStream> Start(int32_t group, Engine::AudioClip* clip, StreamRequest request = {}) {
        // The request is taken by value, so callers fill in just the options they need and the
        // clip list is always replaced here.
        request.clips = {clip};
        auto& g = Group(group);
        // The solo step has to come before GetEmpty, so that a stream it stops is free to be
        // handed out again.
        g.OnPrepareNewSound();
        auto stream = g.GetEmpty();
        EXPECT_TRUE(stream->Play(request, true));
        return stream;
    }

    // Counts the sources on the group's own holder object, which is the size of the pool. Sources
    // on a caller's object don't count.
    static size_t SourcesOn(const AudioStreamContainer& group) {
        return group.Holder()->GetComponents<Engine::AudioSource>().size();
    }
};

// ---- volumes and mutes, heard through the loopback device ------------------------------------------------

TEST_F(AudioGroupsTest, GroupVolumeScalesWhatIsHeardAndMuteSilencesIt) {
    auto* clip = Clip(1.0f);
    Start(AudioGroupSettings::VOICE, clip);
    // The level at full volume serves as the yardstick, so the check at half volume needs no
    // absolute loudness.
    float full = Peak(20);
    Group(AudioGroupSettings::VOICE).StopSounds(0.0f);
    ASSERT_GT(full, 0.2f);

    Group(AudioGroupSettings::VOICE).SetVolume(0.5f, false);
    Start(AudioGroupSettings::VOICE, clip);
    EXPECT_NEAR(Peak(20) / full, 0.5f, 0.02f);
    Group(AudioGroupSettings::VOICE).StopSounds(0.0f);

    Group(AudioGroupSettings::VOICE).SetVolume(1.0f, false);
    Group(AudioGroupSettings::VOICE).Mute(true, false);
    Start(AudioGroupSettings::VOICE, clip);
    EXPECT_EQ(Peak(20), 0.0f);
    Group(AudioGroupSettings::VOICE).Mute(false, false);
    // Mute silences a sound without stopping it: 20 of the clip's 60 frames pass unheard, and the
    // rest is audible again once the mute is lifted.
    EXPECT_GT(Peak(20), 0.2f);
}

TEST_F(AudioGroupsTest, GroupVolumeAndMuteAreSavedPerGroupOnlyWhenAsked) {
    auto* clip = Clip(2.0f);
    auto music = Start(AudioGroupSettings::MUSIC, clip, {.volume = 0.5f});
    std::vector<float> heard;
    Group(AudioGroupSettings::MUSIC).OnGroupVolumeChanged += [&](float v) { heard.push_back(v); };

    Group(AudioGroupSettings::MUSIC).SetVolume(0.5f, true);
    Group(AudioGroupSettings::FX).Mute(true, true);
    Group(AudioGroupSettings::VOICE).SetVolume(0.25f, false);
    Group(AudioGroupSettings::VOICE).Mute(true, false);

    // MUSIC has a base factor of 0.3, then come the group volume 0.5 and the sound's own 0.5,
    // giving 0.075 on the source. Listeners get 0.3 * 0.5 = 0.15, without the volume of any one
    // sound, while Volume() still answers 0.5.
    EXPECT_NEAR(music->source()->Volume(), 0.3f * 0.5f * 0.5f, 1e-6f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 0.15f, 1e-6f);
    // The default of -1 can't be mistaken for a saved value, so a missing key would fail the
    // check.
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("tavrogroupvolumeMUSIC", -1.0f), 0.5f);
    EXPECT_EQ(Engine::Prefs::GetInt("tavrogroupmutedFX", -1), 1);
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupvolumeVOICE"));
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupmutedVOICE"));

    // Dropping the groups forces the next GetGroup to read the preferences. The changes to VOICE
    // were not saved, so it comes back at full volume and unmuted.
    AudioControllerBase::ResetForTests();
    EXPECT_FLOAT_EQ(Group(AudioGroupSettings::MUSIC).Volume(), 0.5f);
    EXPECT_TRUE(Group(AudioGroupSettings::FX).IsMuted());
    EXPECT_FLOAT_EQ(Group(AudioGroupSettings::VOICE).Volume(), 1.0f);
    EXPECT_FALSE(Group(AudioGroupSettings::VOICE).IsMuted());
}

TEST_F(AudioGroupsTest, MasterVolumeFollowsTheSavedPreference) {
    struct Case {
        float saved;  // negative: nothing saved
        float listener;
        bool adMute;
        bool muted;
    };
    // Without a saved value the volume is 1. A saved 0.005 already mutes ads but doesn't count as
    // muted, 0.01 does neither, and 0 does both.
    for (const Case& c : {Case{-1.0f, 1.0f, false, false}, Case{0.005f, 0.005f, true, false},
                          Case{0.01f, 0.01f, false, false}, Case{0.0f, 0.0f, true, true}}) {
        SCOPED_TRACE(c.saved);
        Reset();
        Engine::Prefs::DeleteAll();
        // A volume and a pause that match no row, so the checks below can pass only if the
        // controller sets the listener itself.
        Engine::AudioListener::SetVolume(0.7f);
        Engine::AudioListener::SetPause(true);
        if (c.saved >= 0.0f) Engine::Prefs::SetFloat("TavroMainVolume", c.saved);
        // This first controller call after the reset loads the preference and applies it to the
        // listener; the checks after it rely on that.
        EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), c.listener);
        EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), c.listener);
        EXPECT_FALSE(Engine::AudioListener::IsPaused());
        EXPECT_EQ(Tavro::ADS::Core::AdsInterop::muteSounds(), c.adMute);
        EXPECT_EQ(AudioControllerBase::IsMuted(), c.muted);
    }
}

TEST_F(AudioGroupsTest, MasterMuteWithoutSavingKeepsTheSavedVolume) {
    Engine::Prefs::SetFloat("TavroMainVolume", 0.4f);
    // Without saving, the mute leaves both the preference and the ad flag alone. With saving, 0
    // replaces the stored 0.4 and ads are muted too.
    AudioControllerBase::Mute(true, false);
    EXPECT_TRUE(AudioControllerBase::IsMuted());
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("TavroMainVolume"), 0.4f);
    EXPECT_FALSE(Tavro::ADS::Core::AdsInterop::muteSounds());
    AudioControllerBase::Mute(true, true);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("TavroMainVolume", -1.0f), 0.0f);
    EXPECT_TRUE(Tavro::ADS::Core::AdsInterop::muteSounds());
}

// ---- fades -------------------------------------------------------------------------------------------------

TEST_F(AudioGroupsTest, FadeStepsEveryFifthOfASecondOfRealTimeAlsoWhenTheGameIsStopped) {
    // Scaled time now stands still, so a fade that counted it would never take a step. The
    // fixture's TearDown restores the scale.
    Engine::Time::SetTimeScale(0.0f);
    auto& voice = Group(AudioGroupSettings::VOICE);
    std::vector<std::pair<float, double>> steps;
    voice.OnGroupVolumeChanged +=
        [&](float v) { steps.emplace_back(v, Engine::Time::RealtimeSinceStartupAsDouble()); };
    // Takes the target, the seconds and whether to save. From 1.0 to 0.0 in one second at a step
    // every 0.2 s makes five steps of 0.2.
    voice.SetVolume(0.0f, 1.0f, false);
    // Two seconds, twice the length of the fade, so that surplus steps would show up in the count.
    Runner().RunFrames(120);

    const std::vector<float> expected{0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(steps[i].first, expected[i], 1e-5f) << i;
        if (i > 0) {
            // The tolerance is one and a half frames, as a step can fall only on a frame.
            EXPECT_NEAR(steps[i].second - steps[i - 1].second, 0.2, 1.5 / 60.0) << i;
        }
    }
    EXPECT_FLOAT_EQ(voice.Volume(), 0.0f);
}

TEST_F(AudioGroupsTest, FadeClampsItsTargetAlsoInThePreferences) {
    auto& voice = Group(AudioGroupSettings::VOICE);
    voice.SetVolume(0.5f, false);
    voice.SetVolume(1.5f, 1.0f, true);
    // Checked before any frame runs: the preference gets the target at the call, already clamped
    // from 1.5 to 1, not at the end of the fade.
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("tavrogroupvolumeVOICE", -1.0f), 1.0f);
    Runner().RunFrames(120);
    EXPECT_FLOAT_EQ(voice.Volume(), 1.0f);
}

TEST_F(AudioGroupsTest, SecondFadeCancelsTheFirst) {
    auto& voice = Group(AudioGroupSettings::VOICE);
    voice.SetVolume(0.0f, 1.0f, false);
    Runner().RunFrames(20);
    voice.SetVolume(1.0f, 0.4f, false);
    // Two seconds is longer than what remained of the first fade, so if it were still alive it
    // would have pulled the volume away from 1.
    Runner().RunFrames(120);
    EXPECT_FLOAT_EQ(voice.Volume(), 1.0f);
}

// ---- the pool ----------------------------------------------------------------------------------------------

TEST_F(AudioGroupsTest, PoolReusesTheFirstFinishedSource) {
    auto& fx = Group(AudioGroupSettings::FX);
    auto* clip = Clip(0.1f);
    // The clip lasts six frames and no frame runs between the starts, so no stream is free and
    // each start needs a source of its own.
    auto first = Start(AudioGroupSettings::FX, clip);
    auto second = Start(AudioGroupSettings::FX, clip);
    auto third = Start(AudioGroupSettings::FX, clip);
    EXPECT_EQ(SourcesOn(fx), 3u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    Runner().RunFrames(20);
    EXPECT_FALSE(fx.IsSoundPlayingAny());

    auto fourth = Start(AudioGroupSettings::FX, clip);
    // With all three idle the first in the list is taken, and the pool doesn't grow.
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(SourcesOn(fx), 3u);
    EXPECT_GT(Peak(2), 0.0f);
}

TEST_F(AudioGroupsTest, SoundWithoutManagedStopCallReturnsToIdleAtItsEnd) {
    auto& fx = Group(AudioGroupSettings::FX);
    auto* clip = Clip(0.1f, "Hit");
    int completed = 0, stopped = 0;
    // With managedStopCall off, the natural end reports a stop but no completion. With the
    // default, as in SoundPausedBeforeItWasHeardWaitsForItsEnd, both are called.
    auto stream = Start(AudioGroupSettings::FX, clip,
                        {.managedStopCall = false, .onComplete = [&] { ++completed; }, .onStop = [&] { ++stopped; }});
    // Names are matched without regard to case: "hit" finds the clip "Hit".
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("hit"));
    Runner().RunFrames(20);

    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_FALSE(AudioControllerBase::IsSoundPlaying("Hit"));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Start(AudioGroupSettings::FX, clip), stream);
    EXPECT_EQ(SourcesOn(fx), 1u);
}

TEST_F(AudioGroupsTest, SoloStepSparesSoundsWithCompletionListeners) {
    auto& music = Group(AudioGroupSettings::MUSIC);
    ASSERT_TRUE(music.Solo());
    auto* clip = Clip(2.0f, "Theme");
    auto kept = Start(AudioGroupSettings::MUSIC, clip, {.onComplete = [] {}});
    // Solo is off for one start, so that a second sound can join the first without a solo step.
    music.SetSolo(false);
    int plainStopped = 0;
    Start(AudioGroupSettings::MUSIC, clip, {.onStop = [&] { ++plainStopped; }});
    music.SetSolo(true);
    int32_t reported = -1;
    music.OnStopSound += [&](const std::string&, int32_t& counter) { reported = counter; };

    // The solo step meets both sounds here. The one with a completion listener keeps playing and
    // an error is logged, while the one with just a stop listener is stopped, which makes the
    // reported count 1.
    auto third = Start(AudioGroupSettings::MUSIC, clip);

    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_NE(third, kept);
    EXPECT_EQ(plainStopped, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error,
                               "[MUSIC] Sound Theme cannot be stopped due to SOLO playback, as it has listeners for "
                               "OnComplete."));
}

TEST_F(AudioGroupsTest, StopFadeOfASingleSoundLastsAtMostItsTimeLeft) {
    struct Case {
        bool loop;
        int stillPlayingAt;  // frames after the stop
        int stoppedBy;
    };
    // After 60 of 120 frames one second is left, so the 5 s fade is cut to about 60 frames. A
    // looping sound has no end to respect and fades for the full 300. Both ranges allow six frames
    // either way.
    for (const Case& c : {Case{false, 54, 66}, Case{true, 294, 306}}) {
        SCOPED_TRACE(c.loop);
        auto* clip = Clip(2.0f);
        auto stream = Start(AudioGroupSettings::FX, clip, {.loop = c.loop});
        Runner().RunFrames(60);
        stream->Stop(5.0f);
        Runner().RunFrames(c.stillPlayingAt);
        EXPECT_TRUE(stream->IsPlaying());
        Runner().RunFrames(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(stream->IsPlaying());
    }
}

TEST_F(AudioGroupsTest, PitchZeroAndEmptyClipsGiveNoEndlessTimes) {
    // Length and time left are divided by the pitch; at pitch 0 they answer 0 instead of infinity.
    auto stream = Start(AudioGroupSettings::FX, Clip(1.0f), {.pitch = 0.0f});
    EXPECT_FLOAT_EQ(stream->GetTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(stream->GetLength(), 0.0f);
    stream->Stop();

    // A clip without samples: the start time of 0.5 s falls back to 0, and the sound still ends by
    // itself within three frames.
    clips.push_back(std::make_unique<Engine::AudioClip>("empty"));
    auto empty = Start(AudioGroupSettings::FX, clips.back().get(), {.startTime = 0.5f});
    EXPECT_FLOAT_EQ(empty->source()->Time(), 0.0f);
    EXPECT_TRUE(std::isfinite(empty->GetTimeLeft()));
    Runner().RunFrames(3);
    EXPECT_FALSE(empty->IsPlaying());
}

TEST_F(AudioGroupsTest, SoundPausedBeforeItWasHeardWaitsForItsEnd) {
    int completed = 0, stopped = 0;
    auto stream = Start(AudioGroupSettings::FX, Clip(0.1f),
                        {.onComplete = [&] { ++completed; }, .onStop = [&] { ++stopped; }});
    stream->Pause(true);
    Runner().RunFrames(20);
    // The pause lasts 20 frames, longer than the six-frame clip. A paused sound must not be taken
    // for a finished one, so neither callback has run yet.
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_EQ(completed + stopped, 0);

    stream->Pause(false);
    Runner().RunFrames(20);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(AudioGroupsTest, CallerSuppliedStreamsLeaveTheListWhenStopped) {
    auto& fx = Group(AudioGroupSettings::FX);
    auto* clip = Clip(2.0f);
    auto pooled = Start(AudioGroupSettings::FX, clip);
    auto* own = Engine::GameObject::Create("horn");
    std::vector<std::shared_ptr<AudioStream>> supplied;
    for (int i = 0; i < 2; ++i) {
        // Streams on a caller's source join the group's list only while they are in use. The test
        // holds its own references so that it can still ask them after they have left.
        supplied.push_back(AudioStream::Create(own->AddComponent<Engine::AudioSource>(), fx));
        supplied.back()->Play({.clips = {clip}}, true);
    }
    ASSERT_EQ(fx.Elements().size(), 3u);

    // Two supplied streams sit next to each other in the list, so a loop that skipped the entry
    // after a removed one would leave the second playing. The pooled stream stays listed for
    // reuse.
    fx.StopSounds(0.0f);
    for (const auto& stream : supplied) EXPECT_FALSE(stream->IsPlaying());
    EXPECT_FALSE(pooled->IsPlaying());
    ASSERT_EQ(fx.Elements().size(), 1u);
    EXPECT_EQ(fx.Elements()[0], pooled);
}

// ---- the transition gate -----------------------------------------------------------------------------------

TEST_F(AudioGroupsTest, DarkScreenStopsEffectsButNotMusic) {
    auto effect = Start(AudioGroupSettings::FX, Clip(2.0f));
    auto music = Start(AudioGroupSettings::MUSIC, Clip(2.0f));
    Tavro::SceneManagement::SceneLoaderBase::ScreenObscured();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    // No transition runs, so the next check opens the gate again.
    EXPECT_TRUE(AudioControllerBase::IsValidPlay());
}

TEST_F(AudioGroupsTest, DuringATransitionTheGateFollowsTheLoadProgress) {
    using Tavro::SceneManagement::SceneLoaderBase;
    ASSERT_TRUE(AudioControllerBase::IsValidPlay());
    SceneLoaderBase::SimulateTransition(Engine::Action<>(), Engine::Action<>());
    ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());
    SceneLoaderBase::ScreenObscured();
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    SceneLoaderBase::ChangeLoadProgress(0.3f);
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    // The gate opens somewhere between 0.3 and 0.6. It follows the current progress and doesn't
    // latch, so falling back to 0.2 closes it again.
    SceneLoaderBase::ChangeLoadProgress(0.6f);
    EXPECT_TRUE(AudioControllerBase::IsValidPlay());
    SceneLoaderBase::ChangeLoadProgress(0.2f);
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    // Once no transition is running, the progress no longer matters.
    SceneLoaderBase::ResetForTests();
    EXPECT_TRUE(AudioControllerBase::IsValidPlay());
}

}  // namespace
