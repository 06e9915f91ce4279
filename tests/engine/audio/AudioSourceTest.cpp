/*
 * Drives audio sources through the frame runner against the loopback output, which keeps the
 * rendered samples so that loudness and playing position can be measured. A typical test creates a
 * tone, plays it on a new object, runs frames and compares peaks or sample positions. With the
 * default frame one step is 800 samples at 48000 Hz, so positions can be predicted exactly. After
 * a change of gain a frame or more is rendered and ignored before measuring. The last fixture asks
 * for an output device that doesn't exist and expects playback to go on silently.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using Engine::AudioDevice;
using Engine::AudioListener;
using Engine::AudioSource;
using Engine::GameObject;

namespace {

class AudioSourceTest : public TestSupport::AudioTest {
protected:
    // The source gets a plain pointer, so the test has to hold the clip for as long as it should
    // play.
    AudioSource* Source(Engine::AudioClip* clip, const char* name = "source") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
};

TEST_F(AudioSourceTest, RendersEachFrameFromItsRealDuration) {
    auto clip = Tone(1.0f);
    Source(clip.get())->Play();
    Runner().SetFrameTime(0.01f);
    Runner().RunFrames(3);
    Runner().SetFrameTime(0.025f);
    Runner().RunFrames(1);
    // At 48000 Hz, 0.01 s is 480 frames and 0.025 s is 1200: 3 * 480 + 1200 = 2640, times two
    // channels makes 5280 values.
    EXPECT_EQ(AudioDevice::LoopbackSamples().size(), static_cast<size_t>((3 * 480 + 1200) * 2));
    EXPECT_EQ(AudioDevice::ActiveOutput(), Engine::AudioOutput::Loopback);
}

TEST_F(AudioSourceTest, HalfVolumePeaksAtHalfTheAmplitude) {
    auto clip = Tone(1.0f);
    auto* source = Source(clip.get());
    // Looped so that the one-second tone doesn't run out during the measurements.
    source->SetLoop(true);
    source->Play();
    float full = Peak(6);
    source->SetVolume(0.5f);
    Peak(1);  // the device glides to a new gain
    float half = Peak(6);
    // Ends the test if nothing was heard, because full is the divisor below.
    ASSERT_GT(full, 0.1f);
    EXPECT_NEAR(half / full, 0.5f, 0.01f);

    // Listener and source volume multiply: 0.5 * 0.5 gives a quarter of the full peak.
    AudioListener::SetVolume(0.5f);
    Peak(1);
    EXPECT_NEAR(Peak(6) / full, 0.25f, 0.01f);
}

TEST_F(AudioSourceTest, MuteIsSilentAndKeepsPlaying) {
    auto clip = Tone(1.0f);
    auto* source = Source(clip.get());
    source->SetMute(true);
    source->Play();
    EXPECT_EQ(Peak(10), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    // Mute only silences the output; the position goes on moving, unlike under Pause.
    EXPECT_GT(source->TimeSamples(), 0);
    source->SetMute(false);
    Peak(1);
    EXPECT_GT(Peak(3), 0.1f);
}

TEST_F(AudioSourceTest, PauseThenUnpauseResumesWhereItStopped) {
    auto clip = Tone(2.0f);
    auto* source = Source(clip.get());
    source->Play();
    Runner().RunFrames(30);
    int32_t at = source->TimeSamples();
    // 30 frames of 800 samples are 24000; the margin of 64 allows for a small offset in the
    // reported position.
    EXPECT_NEAR(at, 30 * kFrameSamples, 64);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Peak(20), 0.0f);
    int32_t paused = source->TimeSamples();
    EXPECT_NEAR(paused, at, 64);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Peak(15), 0.1f);
    // Exact this time, and measured from the paused position: none of the 20 silent frames may be
    // added.
    EXPECT_EQ(source->TimeSamples(), paused + 15 * kFrameSamples);
    EXPECT_NEAR(source->Time(), static_cast<float>(paused + 15 * kFrameSamples) / kRate, 1e-4f);
}

TEST_F(AudioSourceTest, PlayStartsFromThePositionSetWhileStopped) {
    auto clip = Tone(1.0f);
    auto* source = Source(clip.get());
    source->SetTime(0.5f);
    // The position is stored on the stopped source, at half a second or 24000 samples, and Play
    // must start there instead of at zero.
    EXPECT_EQ(source->TimeSamples(), kRate / 2);
    source->Play();
    Runner().RunFrames(6);
    EXPECT_EQ(source->TimeSamples(), kRate / 2 + 6 * kFrameSamples);
    // Seeking also works while playing: the next frame goes on from 100 and ends at 900.
    source->SetTimeSamples(100);
    Runner().RunFrames(1);
    EXPECT_EQ(source->TimeSamples(), 100 + kFrameSamples);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceExceptThoseThatIgnoreIt) {
    auto clip = Tone(2.0f);
    auto* held = Source(clip.get(), "held");
    held->Play();
    Runner().RunFrames(10);
    AudioListener::SetPause(true);
    auto* startedWhilePaused = Source(clip.get(), "late");
    startedWhilePaused->Play();
    // The frame right after the listener pause isn't measured, so a sound fading out in it doesn't
    // spoil the silence check.
    Peak(1);
    EXPECT_EQ(Peak(10), 0.0f);
    int32_t heldAt = held->TimeSamples();
    // IsPlaying stays true under the listener's pause, unlike after the source's own Pause, since
    // the source will resume by itself.
    EXPECT_TRUE(held->IsPlaying());
    EXPECT_TRUE(startedWhilePaused->IsPlaying());
    EXPECT_EQ(startedWhilePaused->TimeSamples(), 0);

    auto* ignoring = Source(clip.get(), "ignoring");
    ignoring->SetIgnoreListenerPause(true);
    ignoring->Play();
    EXPECT_GT(Peak(10), 0.1f);
    EXPECT_EQ(ignoring->TimeSamples(), 10 * kFrameSamples);
    EXPECT_EQ(held->TimeSamples(), heldAt);

    // A source paused by hand under the listener pause stays paused after it.
    held->Pause();
    // Lifts only the listener's pause. The late source now starts from 0 and gets 10 * 800 = 8000
    // samples, while the held one still needs its own UnPause.
    AudioListener::SetPause(false);
    Runner().RunFrames(10);
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_EQ(held->TimeSamples(), heldAt);
    EXPECT_TRUE(startedWhilePaused->IsPlaying());
    EXPECT_EQ(startedWhilePaused->TimeSamples(), 10 * kFrameSamples);
    held->UnPause();
    Runner().RunFrames(10);
    EXPECT_EQ(held->TimeSamples(), heldAt + 10 * kFrameSamples);
}

TEST_F(AudioSourceTest, LoopWrapsAndAnEndedClipStops) {
    auto clip = Tone(0.25f);
    auto* looped = Source(clip.get(), "looped");
    looped->SetLoop(true);
    looped->Play();
    auto* once = Source(clip.get(), "once");
    once->Play();
    Runner().RunFrames(40);  // 32000 samples: 2 loops of 12000 and 8000 more
    EXPECT_TRUE(looped->IsPlaying());
    // 32000 % 12000 = 8000, the place inside the third loop.
    EXPECT_EQ(looped->TimeSamples(), 40 * kFrameSamples % (kRate / 4));
    EXPECT_GT(Peak(1), 0.1f);
    EXPECT_FALSE(once->IsPlaying());
    // A clip that ended by itself leaves the position at 0, as Stop does, not at its end.
    EXPECT_EQ(once->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, EmptyClipAndPitchZeroStaySilentWithoutDividing) {
    auto empty = Engine::AudioClip::Create("empty", 1, kRate, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Length(), 0.0f);
    EXPECT_EQ(empty->Samples(), 0);
    auto* source = Source(empty.get(), "empty");
    // With a length of 0 there is no valid position but 0, so the request is clamped.
    source->SetTime(1.0f);
    EXPECT_EQ(source->Time(), 0.0f);
    source->Play();
    EXPECT_EQ(Peak(2), 0.0f);
    // Nothing to play ends playback at once, whereas a pitch of 0 below keeps the source playing
    // without moving.
    EXPECT_FALSE(source->IsPlaying());
    source->SetTimeSamples(10);
    EXPECT_EQ(source->TimeSamples(), 0);

    auto clip = Tone(1.0f);
    auto* stalled = Source(clip.get(), "stalled");
    stalled->SetPitch(0.0f);
    stalled->Play();
    EXPECT_EQ(Peak(5), 0.0f);
    EXPECT_TRUE(stalled->IsPlaying());
    EXPECT_EQ(stalled->Time(), 0.0f);
    stalled->SetPitch(1.0f);
    EXPECT_GT(Peak(5), 0.1f);
    // The five frames at pitch 0 added nothing; only the five after the change count, 4000
    // samples.
    EXPECT_EQ(stalled->TimeSamples(), 5 * kFrameSamples);
}

TEST_F(AudioSourceTest, SpatialBlendPlacesTheSourceFromItsTransform) {
    auto clip = Tone(1.0f);
    auto* listenerObject = GameObject::Create("listener");
    listenerObject->AddComponent<AudioListener>();
    listenerObject->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* source = Source(clip.get());
    source->transform()->SetPosition({12.0f, 0.0f, 0.0f});  // to the listener's right
    source->SetLoop(true);
    source->Play();
    Peak(3);
    auto [left2d, right2d] = ChannelPeaks();
    // Spatial blend is still 0, so the position to the right must not affect the balance.
    EXPECT_NEAR(left2d, right2d, 1e-3f);

    source->SetSpatialBlend(1.0f);
    // Two frames let the channel gains settle; the three after them are the ones meant for the
    // comparison.
    Peak(2);
    Peak(3);
    auto [left, right] = ChannelPeaks();
    EXPECT_GT(right, left * 2.0f);

    // Half a turn around the vertical axis puts the same source on the listener's left, which
    // shows that rotation counts as well as position.
    listenerObject->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));  // turns its back
    Peak(2);
    Peak(3);
    auto [leftTurned, rightTurned] = ChannelPeaks();
    EXPECT_GT(leftTurned, rightTurned * 2.0f);
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndDisablingStops) {
    auto clip = Tone(1.0f);
    auto* source = Source(clip.get());
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The one warning comes from Play on the disabled source; disabling a playing one is not worth
    // a message.
    EXPECT_EQ(Log().Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(AudioSourceTest, DestroyingThePlayingClipStopsItsSources) {
    auto clip = Tone(1.0f);
    auto* source = Source(clip.get());
    source->Play();
    Runner().RunFrames(2);
    // Releases the only owner. The source doesn't keep the clip alive, so it must stop and drop
    // its pointer before the next frame is rendered.
    clip.reset();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_EQ(Peak(3), 0.0f);
}

TEST_F(AudioSourceTest, OutputGroupIsKeptAsRouted) {
    Engine::AudioMixerGroup music("Music");
    // No clip is needed, since only the stored routing is read back.
    auto* source = Source(nullptr);
    source->SetOutputAudioMixerGroup(&music);
    EXPECT_EQ(source->OutputAudioMixerGroup(), &music);
}

class AudioNoOutputTest : public TestSupport::AudioTest {
protected:
    void SetUp() override {
        // The device stays open across tests, so it is closed and given the missing name before
        // the base class sets up and opens it again.
        AudioDevice::Close();
        AudioDevice::SetPreferredOutput(Engine::AudioOutput::System, "no such output device");
        AudioTest::SetUp();
    }
    void TearDown() override {
        // Reverse order: the base class finishes with the device first, then loopback is restored
        // for the tests that follow in this process.
        AudioTest::TearDown();
        AudioDevice::Close();
        AudioDevice::SetPreferredOutput(Engine::AudioOutput::Loopback);
    }
};

TEST_F(AudioNoOutputTest, MachineWithoutOutputWarnsOnceAndRunsSilently) {
    auto clip = Tone(1.0f);
    auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
    a->SetClip(clip.get());
    a->Play();
    auto* b = GameObject::Create("b")->AddComponent<AudioSource>();
    b->SetClip(clip.get());
    b->Play();
    Runner().RunFrames(3);
    EXPECT_EQ(AudioDevice::ActiveOutput(), Engine::AudioOutput::Loopback);
    EXPECT_TRUE(a->IsPlaying());
    // Time passes as with a real device: 3 * 800 = 2400 samples.
    EXPECT_EQ(b->TimeSamples(), 3 * kFrameSamples);
    // Two sources were started, but the missing device is reported once, not per source.
    EXPECT_EQ(Log().Count(Engine::LogLevel::Warning), 1u);
}

}  // namespace
