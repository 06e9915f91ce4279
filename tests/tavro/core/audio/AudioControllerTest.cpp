/*
 * Plays sounds through the static AudioController calls, by name, by clip and on a caller's
 * source, and checks what comes back: a handle, the seconds left or a count of stopped sounds.
 * Peak advances time while it listens, just as RunFrames does, so the frame counts within a test
 * add up along one timeline of 60 frames a second. The later tests cover group volumes and mutes,
 * which reach the preferences only on request, and the answers Common derives from the groups.
 */
#include "tavro/core/audio/AudioController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "tavro/core/audio/AudioHandlerExtensions.h"
#include "tavro/core/audio/Common.h"
#include "tavro/core/audio/NamedSoundsFixture.h"

namespace {

using Tavro::AudioController;
using Tavro::AudioHandlerExtensions;
using Tavro::StreamGroup;
using Tavro::Audio::PlayingSound;

class AudioControllerTest : public TavroTests::NamedSoundsTest {};

TEST_F(AudioControllerTest, ANamedSoundPlaysLoopingInItsGroupWithItsOwnVolume) {
    Sound("drift", 0.2f);
    PlayingSound drift = AudioController::PlaySound("drift", StreamGroup::FX, 0.6f, true);
    ASSERT_FALSE(drift.IsEmpty());
    EXPECT_TRUE(drift.Loop());
    EXPECT_FLOAT_EQ(drift.Volume(), 0.6f);
    // The 0.2 s clip lasts 12 frames, so a handle still live after 30 frames shows that the loop
    // restarts it.
    EXPECT_GT(Peak(30), 0.0f);  // past the clip's length
    EXPECT_FALSE(drift.IsEmpty());
    EXPECT_TRUE(AudioController::IsSoundPlaying("drift", StreamGroup::FX));
    EXPECT_FALSE(AudioController::IsSoundPlaying("drift", StreamGroup::MUSIC));
    EXPECT_FALSE(AudioController::IsSoundPlaying("drift", StreamGroup::VOICE));
    // The answer is the number of sounds stopped. A stop aimed at another group finds none and
    // leaves the FX sound running.
    EXPECT_EQ(AudioController::StopSound("drift", StreamGroup::MUSIC), 0);
    EXPECT_FALSE(drift.IsEmpty());
    EXPECT_EQ(AudioController::StopSound("drift", StreamGroup::FX), 1);
    EXPECT_TRUE(drift.IsEmpty());

    // A negative volume stands for full volume: -0.5 comes out as 1.0, not as silence.
    PlayingSound loud = AudioController::PlaySound("drift", StreamGroup::FX, -0.5f, false);
    EXPECT_FLOAT_EQ(loud.Volume(), 1.0f);
    EXPECT_FALSE(loud.Loop());
    AudioController::Release(StreamGroup::FX);
    EXPECT_TRUE(loud.IsEmpty());
}

TEST_F(AudioControllerTest, AnIntervalComesBeforeEachNamedSound) {
    auto* first = Sound("first", 0.25f);
    auto* second = Sound("second", 0.25f);
    PlayingSound queue =
        AudioController::PlaySound(std::vector<std::string>{"first", "second"}, StreamGroup::FX, 0.5f, 1.0f, false);
    ASSERT_FALSE(queue.IsEmpty());
    // 0.5 s pause, "first" to 0.75 s, 0.5 s pause, "second" from 1.25 s to 1.5 s; 60 frames a second.
    EXPECT_EQ(Peak(28), 0.0f);
    // 28 + 6 = 34 frames, or 0.57 s: the pause is over and "first" is running.
    Runner().RunFrames(6);
    EXPECT_EQ(queue.Clip(), first);
    EXPECT_GT(Peak(8), 0.0f);
    // 34 + 8 + 4 = 46 frames, or 0.77 s, just past the end of "first". The next 26 frames reach
    // 1.2 s and so stay inside the second pause.
    Runner().RunFrames(4);
    EXPECT_EQ(Peak(26), 0.0f);
    // 72 + 4 = 76 frames, or 1.27 s, just after "second" has begun.
    Runner().RunFrames(4);
    EXPECT_EQ(queue.Clip(), second);
    EXPECT_GT(Peak(8), 0.0f);
    Runner().RunFrames(10);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(AudioControllerTest, ClipFormsPlayTheirClipsWithTheGivenIntervals) {
    auto* tone = Clip(0.25f);
    PlayingSound single = AudioController::PlaySound(tone, StreamGroup::VOICE, 0.5f, false);
    EXPECT_FLOAT_EQ(single.Volume(), 0.5f);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::VOICE).IsSoundPlaying("tone", false));
    // One clip with a pause list is a sequence, not a single sound, and the pause comes before the
    // clip.
    PlayingSound queued =
        AudioController::PlaySound(std::vector<Engine::AudioClip*>{tone}, StreamGroup::MUSIC, {0.5f}, 1.0f, false);
    EXPECT_TRUE(queued.IsSequence());
    EXPECT_GT(Peak(28), 0.0f);  // the voice
    // The 0.25 s voice has ended by frame 15 and the music starts at frame 30. Frame 29 is
    // therefore silent, and the ten frames after it reach the music.
    AudioController::Release(StreamGroup::VOICE);
    EXPECT_EQ(Peak(1), 0.0f);
    EXPECT_GT(Peak(10), 0.0f);  // the music, after its 0.5 s
    EXPECT_TRUE(AudioController::IsSoundPlaying("tone", StreamGroup::MUSIC));

    // A null clip and an unknown name both give an empty handle instead of an exception.
    EXPECT_TRUE(AudioController::PlaySound(nullptr, StreamGroup::FX, 1.0f, false).IsEmpty());
    EXPECT_TRUE(AudioController::PlaySound("missing", StreamGroup::FX, 1.0f, false).IsEmpty());
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

TEST_F(AudioControllerTest, SourceFormsPlayOnTheCallersSourceAndAnswerTheSecondsLeft) {
    auto* tone = Sound("tone", 0.5f);
    auto* source = Engine::GameObject::Create("Horn")->AddComponent<Engine::AudioSource>();
    int completed = 0;
    // Pitch 2 halves the playing time, so the 0.5 s clip answers 0.25 s. The 30 frames run below
    // are twice that, enough for the completion to arrive exactly once.
    float left = AudioController::PlaySound("tone", source, StreamGroup::FX, 1.0f, false, 2.0f,
                                            [&completed] { ++completed; });
    EXPECT_NEAR(left, 0.25f, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), tone);
    EXPECT_FLOAT_EQ(source->Pitch(), 2.0f);
    Runner().RunFrames(30);
    EXPECT_EQ(completed, 1);
    // Nothing can play for an unknown name, yet the answer is 0.1 s and not zero.
    EXPECT_FLOAT_EQ(AudioController::PlaySound("missing", nullptr, StreamGroup::FX, 1.0f, false, 1.0f, {}), 0.1f);
    // Without a source the sound plays elsewhere: the source from the first call stays idle, as
    // the last check shows. The 0.5 s pause and the 0.5 s clip together exceed the 0.5 s tested
    // for.
    float pooled = AudioController::PlaySound(std::vector<std::string>{"tone"}, nullptr, StreamGroup::FX, 0.5f,
                                              1.0f, false, 1.0f, {});
    EXPECT_GT(pooled, 0.5f);  // the sequence with its pause
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioControllerTest, GroupOperationsActOnTheNamedGroupAndSaveOnlyWhenAsked) {
    // Both argument orders of SetStreamsVolume do the same thing, and neither writes a preference
    // key.
    AudioController::SetStreamsVolume(StreamGroup::VOICE, 0.5f);
    AudioController::SetStreamsVolume(0.25f, StreamGroup::FX);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::VOICE), 0.5f);
    EXPECT_FLOAT_EQ(AudioController::GetStreamVolume(StreamGroup::FX), 0.25f);
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupvolumeVOICE"));
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupvolumeFX"));

    AudioController::MuteStreams(StreamGroup::FX, true, false);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::FX).IsMuted());
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupmutedFX"));
    AudioController::MuteStreams(StreamGroup::VOICE, true, true);
    EXPECT_EQ(Engine::Prefs::GetInt("tavrogroupmutedVOICE"), 1);
    // Unlike the two volume calls, EnableMusic saves its result: switching music off leaves the
    // muted key at 1.
    AudioController::EnableMusic(false);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::MUSIC).IsMuted());
    EXPECT_EQ(Engine::Prefs::GetInt("tavrogroupmutedMUSIC"), 1);

    EXPECT_EQ(&AudioHandlerExtensions::Container(StreamGroup::VOICE), &AudioController::GetGroup(1));
    auto request = AudioController::Play(std::vector<Engine::AudioClip*>{Clip(0.1f)});
    EXPECT_EQ(AudioHandlerExtensions::SetGroup(request, StreamGroup::MUSIC).GroupIndex(), 2);
    EXPECT_EQ(AudioHandlerExtensions::Group(request, StreamGroup::VOICE).GroupIndex(), 1);

    // The name is registered so that the exceptions below can come from the group alone; an
    // unknown name would just give an empty handle.
    Sound("tone", 0.1f);
    // MUSIC has index 2, so 3 is the first value past the last group.
    const auto outside = static_cast<StreamGroup>(3);
    EXPECT_THROW(AudioController::GetGroup(outside), std::out_of_range);
    EXPECT_THROW(AudioController::PlaySound("tone", outside, 1.0f, false), std::out_of_range);
    EXPECT_THROW(AudioController::IsSoundPlaying("tone", outside), std::out_of_range);
}

TEST_F(AudioControllerTest, CommonAnswersFromTheGroupsAndTheFxMuteForOtherGroups) {
    using Tavro::Audio::Common;
    // VOICE itself is never muted here. Its row still expects muted, because the FX mute answers
    // for the groups that are not music-like, while MUSIC stays unmuted.
    AudioController::MuteStreams(StreamGroup::FX, true, false);
    AudioController::SetStreamsVolume(StreamGroup::VOICE, 0.5f);
    struct Case {
        StreamGroup group;
        bool musicLike;
        bool muted;
        float volume;
        bool solo;
    };
    // FX keeps volume 1.0 although it is muted: mute and volume are separate answers.
    for (const Case& c : {Case{StreamGroup::FX, false, true, 1.0f, false},
                          Case{StreamGroup::VOICE, false, true, 0.5f, false},
                          Case{StreamGroup::MUSIC, true, false, 1.0f, true}}) {
        const int index = static_cast<int>(c.group);
        EXPECT_EQ(Common::IsMusicLikeGroup(c.group), c.musicLike) << index;
        EXPECT_EQ(Common::IsGroupSettingsMuted(c.group), c.muted) << index;
        EXPECT_FLOAT_EQ(Common::GetGroupVolume(c.group), c.volume) << index;
        EXPECT_EQ(Common::IsSoloGroup(c.group), c.solo) << index;
    }
}

#pragma GCC diagnostic pop

}  // namespace
