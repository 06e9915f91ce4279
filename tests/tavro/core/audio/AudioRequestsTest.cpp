/*
 * Follows a sound request from its options to its end. An AudioHandler collects clips, pauses,
 * options and callbacks; Start turns it into a PlayingSound handle, and from then on the request's
 * setters act on the running sound. The tests check how name lists are parsed, when a request
 * becomes a sequence, when it joins a sound already playing, and in which order stop and
 * completion arrive. Callbacks for a sound that never ran or is already gone are deferred, so
 * those tests run frames before looking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/math/Random.h"
#include "tavro/core/audio/AudioFixture.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioHandler.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/DelayedCallHandler.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace {

using Tavro::Audio::AudioControllerBase;
using Tavro::Audio::AudioGroupSettings;
using Tavro::Audio::AudioHandler;
using Tavro::Audio::ParseSoundNames;
using Tavro::Audio::PlayingSound;
using Tavro::SceneManagement::SceneLoaderBase;

class AudioRequestsTest : public TavroTests::FrameworkAudioTest {};

// ---- name lists ------------------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, NameListsGiveClipsAndThePausesBeforeThem) {
    auto* a = Clip(0.1f, "A");
    auto* b = Clip(0.1f, "B");
    // Null tells the parser that a name is unknown.
    auto lookup = [&](const std::string& name) -> Engine::AudioClip* {
        if (name == "A") return a;
        if (name == "B") return b;
        return nullptr;
    };
    struct Case {
        std::vector<std::string> entries;
        std::vector<Engine::AudioClip*> clips;
        std::vector<float> pauses;
    };
    // An entry starting with "||" is a pause for the next clip that is found. Pauses in a row add
    // up (0.5 + 0.25 = 0.75), and a pause before an unknown name passes on to the clip after it.
    // One after the last clip becomes an extra element, so the pauses can outnumber the clips by
    // one. Unreadable or empty numbers count as 0, and without any clip both lists stay empty.
    const std::vector<Case> cases = {
        {{"A", "||0.5", "||0.25", "B", "||1"}, {a, b}, {0.0f, 0.75f, 1.0f}},
        {{"A", "||0.5", "B", "||2"}, {a, b}, {0.0f, 0.5f, 2.0f}},
        {{"A", "||0.5", "missing", "B"}, {a, b}, {0.0f, 0.5f}},
        {{"||0.25", "A", "B"}, {a, b}, {0.25f, 0.0f}},
        {{"A", "||x", "||", "B"}, {a, b}, {0.0f, 0.0f}},
        {{"||1", "missing"}, {}, {}},
    };
    for (const auto& c : cases) {
        auto parsed = ParseSoundNames(c.entries, lookup);
        EXPECT_EQ(parsed.clips, c.clips) << c.entries.front();
        EXPECT_EQ(parsed.pauses, c.pauses) << c.entries.front();
    }
}

// A number format with a decimal comma, under which a stream using the global locale would read
// "0.5" as 0 and stop at the point.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(AudioRequestsTest, PausesReadADecimalPointWhateverTheDeviceLocale) {
    // The new locale owns the facet, so nothing here deletes it.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    auto* a = Clip(0.1f, "A");
    auto parsed = ParseSoundNames({"||0.5", "A"}, [&](const std::string&) { return a; });
    // Restored before the check, so that the comma doesn't stay in force for the rest of the test
    // program.
    std::locale::global(previous);
    EXPECT_EQ(parsed.pauses, std::vector<float>{0.5f});
}

TEST_F(AudioRequestsTest, AddIntervalsAddsElementWise) {
    AudioHandler request;
    request.Intervals({0.0f, 0.0f}).AddIntervals({0.5f, 0.5f});
    EXPECT_EQ(*request.GetIntervals(), (std::vector<float>{0.5f, 0.5f}));
    // Lists of different length are allowed: 0.5 + 0.25 = 0.75 for the first two, and the third
    // element, having no partner, is taken over as it is.
    request.AddIntervals({0.25f, 0.25f, 1.0f});
    EXPECT_EQ(*request.GetIntervals(), (std::vector<float>{0.75f, 0.75f, 1.0f}));
    request.AddIntervals({});
    EXPECT_EQ(request.GetIntervals()->size(), 3u);
}

TEST_F(AudioRequestsTest, WithoutClipsCompletionThenStopComeNextFrame) {
    std::vector<std::string> heard;
    auto handle = AudioControllerBase::Play(std::vector<std::string>{})
                      .OnComplete([&] { heard.push_back("complete"); })
                      .OnStop([&] { heard.push_back("stop"); })
                      .Start();
    EXPECT_TRUE(handle.IsEmpty());
    // Nothing is called from inside Start, so the caller has its handle before the callbacks run.
    // Here completion comes before stop, the reverse of a sequence that plays to its end.
    EXPECT_TRUE(heard.empty());
    Runner().RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"complete", "stop"}));
}

// ---- mode choice -----------------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, SingleOrSequenceFollowsClipsRepeatsAndPauses) {
    auto* a = Clip(0.1f, "A");
    auto* b = Clip(0.1f, "B");
    struct Case {
        const char* name;
        AudioHandler request;
        bool single;
    };
    std::vector<Case> cases;
    cases.push_back({"one clip", AudioHandler({a}), true});
    // The setter chain ends on a temporary, and std::move lets the finished request be moved into
    // the table before that temporary dies.
    cases.push_back({"Loops(3)", std::move(AudioHandler({a}).Loops(3)), false});
    cases.push_back({"Loops(1)", std::move(AudioHandler({a}).Loops(1)), true});
    cases.push_back({"Loops(0)", std::move(AudioHandler({a}).Loops(0)), true});
    cases.push_back({"Loop(true)", std::move(AudioHandler({a}).Loop(true)), true});
    cases.push_back({"two clips", AudioHandler({a, b}), false});
    // Even a single pause of 0 makes a sequence; an empty pause list does not. Endless looping
    // stays a single sound, while a finite repeat above one needs a sequence.
    cases.push_back({"pause list [0]", std::move(AudioHandler({a}).Intervals({0.0f})), false});
    cases.push_back({"empty pause list", std::move(AudioHandler({a}).Intervals({})), true});
    for (const auto& c : cases) EXPECT_EQ(c.request.IsSingle(), c.single) << c.name;
}

TEST_F(AudioRequestsTest, FullLengthCountsPausesBeforeClipsOnly) {
    auto* a = Clip(0.5f, "A");
    auto* b = Clip(1.0f, "B");
    const float frame = Engine::Time::DeltaTime();
    AudioHandler request({a, nullptr, b});
    request.Intervals({0.0f, 0.25f, 0.5f, 2.0f}).Pitch(2.0f);
    // Pitch 2 shortens the clips to 0.25 s and 0.5 s but not the pauses. The null clip adds no
    // length, yet its pause of 0.25 s counts along with the 0.5 s before B, which gives 0.75 s.
    // The final 2 s has no clip after it and is left out. A fixed 0.1 s and two frames are added
    // on top.
    EXPECT_NEAR(request.CalculateFullLength(), 0.1f + frame + 0.25f + frame + 0.75f + 0.5f, 1e-5f);
}

// ---- sequences, heard through the loopback device ---------------------------------------------------------

TEST_F(AudioRequestsTest, SequencePauseIsSilentBetweenItsClips) {
    auto* a = Clip(0.2f, "A");
    auto* b = Clip(0.2f, "B");
    auto request = AudioControllerBase::Play(std::vector<Engine::AudioClip*>{a, b});
    auto handle = request.Intervals({0.0f, 0.5f}).Start();
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_TRUE(handle.Stream()->IsSequence());
    EXPECT_GT(Peak(10), 0.2f);    // A, up to 0.17 s
    // Ten frames plus these eight make 18, while A ends at frame 12. B starts at 0.2 + 0.5 = 0.7
    // s, frame 42, so the next 20 frames end in silence at frame 38.
    Runner().RunFrames(8);         // A ends, the pause starts
    EXPECT_LT(Peak(20), 0.001f);  // 0.3 s .. 0.63 s
    EXPECT_GT(Peak(20), 0.2f);    // B, within 0.63 s .. 0.97 s
}

TEST_F(AudioRequestsTest, SequenceRepeatsThenStopsBeforeItCompletes) {
    std::vector<std::string> heard;
    auto handle = AudioHandler({Clip(0.2f, "A")})
                      .Loops(3)
                      .OnStop([&] { heard.push_back("stop"); })
                      .OnComplete([&] { heard.push_back("complete"); })
                      .Start();
    ASSERT_TRUE(handle.Stream()->IsSequence());
    // Each play takes 12 frames, so the third runs from frame 24 to frame 36.
    Runner().RunFrames(30);  // 0.5 s: the third play runs
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_GT(Peak(3), 0.2f);
    Runner().RunFrames(15);
    EXPECT_TRUE(handle.IsEmpty());
    // The callbacks were added the other way round; the order comes from the sequence, not from
    // the order of registration.
    EXPECT_EQ(heard, (std::vector<std::string>{"stop", "complete"}));
}

TEST_F(AudioRequestsTest, DuplicateJoinsASequencePlayingTheClip) {
    auto* a = Clip(0.2f, "A");
    auto* b = Clip(1.0f, "B");
    auto running = AudioHandler({a, b}).Start();
    // A ends at frame 12, so it is no longer the clip being heard.
    Runner().RunFrames(20);  // B plays now
    // The sequence matches because it contains A, not because A is sounding. The request starts
    // nothing and gets the running handle.
    auto joined = AudioHandler({a}).AllowDuplicate(false).Start();
    EXPECT_TRUE(joined == running);
}

// ---- refused starts --------------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, RefusedStartDeliversStopActionsAcrossASceneChange) {
    // This scene is active when the start is refused and is unloaded before any frame runs, so a
    // callback tied to one of its objects would be lost.
    auto outgoing = Engine::SceneManager::CreateScene("Outgoing");
    Engine::SceneManager::SetActiveScene(outgoing);
    ASSERT_TRUE(AudioControllerBase::IsValidPlay());
    SceneLoaderBase::SimulateTransition(Engine::Action<>(), Engine::Action<>());
    SceneLoaderBase::ScreenObscured();
    // The dark screen with no load progress closes the gate, so the start below must fail.
    ASSERT_FALSE(AudioControllerBase::IsValidPlay());

    int stops = 0;
    int completes = 0;
    auto handle = AudioHandler({Clip(0.5f, "A")})
                      .OnStop([&] { ++stops; })
                      .OnComplete([&] { ++completes; })
                      .Start();
    EXPECT_TRUE(handle.IsEmpty());
    auto incoming = Engine::SceneManager::CreateScene("Incoming");
    Engine::SceneManager::SetActiveScene(incoming);
    Engine::SceneManager::UnloadSceneAsync(outgoing);
    // Ends the transition. Ninety frames then leave ample time for the deferred call and would
    // also expose a second one.
    SceneLoaderBase::ResetForTests();
    Runner().RunFrames(90);
    // A refused sound reports a stop, so callers can clean up, but never a completion, since it
    // didn't play.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completes, 0);
}

// ---- handles ---------------------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, HandlesAreEmptyAfterTheEndAndCompareByStream) {
    auto first = AudioHandler({Clip(0.2f, "A")}).Start();
    auto second = AudioHandler({Clip(0.2f, "B")}).Start();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first == PlayingSound::Empty());
    EXPECT_TRUE(PlayingSound() == PlayingSound::Empty());
    // Keeps the stream itself, as the handle answers as empty once the sound is stopped.
    auto stream = first.Stream();
    first.Stop();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(first == PlayingSound::Empty());
    // The pooled stream plays again; the old handle stays empty.
    auto third = AudioHandler({Clip(0.2f, "C")}).Start();
    // The same stream object now carries another sound. A handle therefore belongs to one play of
    // a stream, and a stale one can't reach the newcomer.
    EXPECT_EQ(third.Stream(), stream);
    EXPECT_TRUE(first.IsEmpty());
}

TEST_F(AudioRequestsTest, ListenersAddedToAGoneSoundComeNextFrame) {
    AudioHandler request({Clip(0.2f, "A")});
    auto handle = request.Start();
    handle.Stop();
    std::vector<std::string> heard;
    // Both ways of adding a listener, through the request and through the handle, still work after
    // the end. The completion is delivered although the sound was stopped by hand, and neither
    // call runs on the spot.
    request.OnComplete([&] { heard.push_back("complete"); });
    handle.OnStop([&] { heard.push_back("stop"); });
    EXPECT_TRUE(heard.empty());
    Runner().RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"complete", "stop"}));
}

TEST_F(AudioRequestsTest, MusicJoinsTheSameMusicPlaying) {
    auto* song = Clip(1.0f, "song");
    auto first = AudioControllerBase::PlayMusic(song, 1.0f, true);
    // The second call starts no new sound; it sets the running one to its own volume, 0.5.
    auto second = AudioControllerBase::PlayMusic(song, 0.5f, true);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_FLOAT_EQ(first.Stream()->OwnVolume(), 0.5f);
    EXPECT_EQ(AudioControllerBase::GetGroup(AudioGroupSettings::MUSIC).GetAllPlaying().size(), 1u);
}

TEST_F(AudioRequestsTest, DuplicateJoinsTheRunningSound) {
    Engine::AudioMixerGroup mixer("mixer");
    auto* a = Clip(1.0f, "A");
    auto running = AudioHandler({a}).Start();
    int stops = 0;
    // Joining hands the new request's volume, pitch, mixer group and callbacks to the running
    // sound, so a stop through the first handle also reaches the listener added here.
    auto joined = AudioHandler({a})
                      .AllowDuplicate(false)
                      .Volume(0.5f)
                      .Pitch(1.5f)
                      .MixerGroup(&mixer)
                      .OnStop([&] { ++stops; })
                      .Start();
    EXPECT_TRUE(joined == running);
    EXPECT_FLOAT_EQ(running.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(running.Pitch(), 1.5f);
    EXPECT_EQ(running.MixerGroup(), &mixer);
    EXPECT_EQ(AudioControllerBase::GetGroup(AudioGroupSettings::FX).GetAllPlaying().size(), 1u);
    running.Stop();
    EXPECT_EQ(stops, 1);
}

// ---- repeats and looping ---------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, OneClipPlaysAsOftenAsItsLoopsThenCompletes) {
    struct Case {
        int32_t loops;
        bool sequence;
        int plays;
    };
    // Loops counts the plays in total, not the repeats: 3 plays three times, and both 1 and 0 play
    // once as a single sound.
    for (const Case c : {Case{3, true, 3}, Case{1, false, 1}, Case{0, false, 1}}) {
        int completes = 0;
        auto handle = AudioHandler({Clip(0.2f, "A")}).Loops(c.loops).OnComplete([&] { ++completes; }).Start();
        EXPECT_EQ(handle.IsSequence(), c.sequence) << c.loops;
        // 0.2 s a play, 12 frames: still live a frame before the last play ends, gone a few frames after it.
        Runner().RunFrames(12 * c.plays - 2);
        EXPECT_FALSE(handle.IsEmpty()) << c.loops;
        EXPECT_EQ(completes, 0) << c.loops;
        Runner().RunFrames(6);
        EXPECT_TRUE(handle.IsEmpty()) << c.loops;
        EXPECT_EQ(completes, 1) << c.loops;
    }
}

TEST_F(AudioRequestsTest, LoopingRequestWithCompletionWarnsInTheEditorAndOnlyStops) {
    // The warning belongs to the editor, so the test has to run as one.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Editor);
    int completes = 0;
    int stops = 0;
    AudioHandler request({Clip(0.2f, "A")});
    auto handle = request.Loop(true).OnComplete([&] { ++completes; }).OnStop([&] { ++stops; }).Start();
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "the sound is in the loop"));
    // One second is five rounds of the clip. A looping sound never reaches an end, which is why
    // its completion can't come and only the stop is reported.
    Runner().RunFrames(60);
    EXPECT_FALSE(handle.IsEmpty());
    handle.Stop();
    Runner().RunFrames(2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completes, 0);
}

// ---- after the start -------------------------------------------------------------------------------------

TEST_F(AudioRequestsTest, BeforeStartOptionsAreRefusedAfterTheStart) {
    AudioHandler request({Clip(0.5f, "A")});
    auto handle = request.Start();
    // Both spellings are refused with an error each, and the running sound keeps its setting.
    request.IgnorePause(true).SetIgnorePause(true);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "Can't be changed Ignore Pause after start"));
    EXPECT_FALSE(handle.IgnoreListenerPause());
}

TEST_F(AudioRequestsTest, AfterStartSettersGoToTheSound) {
    Engine::AudioMixerGroup mixer("mixer");
    AudioHandler request({Clip(1.0f, "A")});
    auto handle = request.Start();
    int stops = 0;
    request.SetVolume(0.25f).SetPitch(2.0f).SetMixerGroup(&mixer).SetLoop(true).OnStop([&] { ++stops; });
    EXPECT_FLOAT_EQ(handle.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(handle.Pitch(), 2.0f);
    EXPECT_EQ(handle.MixerGroup(), &mixer);
    EXPECT_TRUE(handle.Loop());
    // A loop count given after the start also ends the endless looping switched on above.
    request.Loops(0);
    EXPECT_FALSE(handle.Loop());
    // For a started request the conversion gives the time left: 1 s at pitch 2 is 0.5 s.
    EXPECT_NEAR(static_cast<float>(request), 0.5f, 0.05f);
    handle.Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 0u);
    // The sound is gone by now, so the setter logs an error instead of changing anything. Up to
    // this point no setter had logged one.
    request.Volume(0.5f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, PlayingSound::kCompletedMessage));
}

TEST_F(AudioRequestsTest, ConversionToFloatStartsAnUnstartedRequest) {
    AudioHandler request({Clip(0.5f, "A")});
    // Reading the length has a side effect: an unstarted request starts. One without clips answers
    // 0.1 s, not 0.
    EXPECT_FLOAT_EQ(static_cast<float>(request), 0.5f);
    EXPECT_TRUE(request.isSoundStarted());
    AudioHandler silent;
    EXPECT_FLOAT_EQ(static_cast<float>(silent), 0.1f);
}

TEST_F(AudioRequestsTest, PlayingOnACallersSourceUsesItForThatStartOnly) {
    auto* own = Engine::GameObject::Create("own")->AddComponent<Engine::AudioSource>();
    auto& group = AudioControllerBase::GetGroup(AudioGroupSettings::FX);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    auto custom = AudioHandler({Clip(0.5f, "A")}).Source(own).Play(own);
    // A null source means a stream from the pool, so the caller's source isn't carried over to
    // later requests.
    auto pooled = AudioHandler({Clip(0.5f, "B")}).Start(nullptr);
#pragma GCC diagnostic pop
    ASSERT_FALSE(custom.IsEmpty());
    EXPECT_EQ(custom.Stream()->source(), own);
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_TRUE(pooled.Stream()->IsPooled());
    EXPECT_EQ(group.Elements().size(), 2u);
    EXPECT_GT(Peak(6), 0.2f);
    custom.Stop();
    EXPECT_FALSE(own->IsPlaying());
    // A stream on a caller's source leaves the group when it stops, so the pooled one is left
    // alone in the list.
    EXPECT_EQ(group.Elements().size(), 1u);
}

// ---- phrases and random picks ----------------------------------------------------------------------------

TEST_F(AudioRequestsTest, PhraseTellsItsActionOfStartAndEndUnlessVoicesAreMuted) {
    auto& voice = AudioControllerBase::GetGroup(AudioGroupSettings::VOICE);
    std::vector<bool> heard;
    voice.Mute(true, false);
    AudioHandler muted({Clip(0.2f, "line")});
    // With voices muted no sound is started and the action is never told anything, so callers must
    // handle the missing handle.
    EXPECT_FALSE(muted.StartPhrase([&](bool on) { heard.push_back(on); }).has_value());
    EXPECT_FALSE(muted.isSoundStarted());
    EXPECT_TRUE(heard.empty());

    voice.Mute(false, false);
    auto phrase = AudioHandler({Clip(0.2f, "line")}).StartPhrase([&](bool on) { heard.push_back(on); });
    ASSERT_TRUE(phrase.has_value());
    EXPECT_FALSE(phrase->IsEmpty());
    EXPECT_EQ(voice.GetAllPlaying().size(), 1u);
    // The start is reported during the call itself, before a frame has run; the false follows
    // after the clip's 12 frames.
    EXPECT_EQ(heard, std::vector<bool>{true});
    Runner().RunFrames(20);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(AudioRequestsTest, PlayRandomDrawsOneOfTheClips) {
    // A fixed seed makes the draws repeatable. Sixty draws from three clips average 20 apiece, so
    // more than 5 is a loose bound that still catches a clip being left out.
    Engine::Random::Global().InitState(7);
    const std::vector<Engine::AudioClip*> pool = {Clip(0.1f, "A"), Clip(0.1f, "B"), Clip(0.1f, "C")};
    std::vector<int> drawn(pool.size(), 0);
    for (int i = 0; i < 60; ++i) {
        auto request = AudioControllerBase::PlayRandom(pool);
        ASSERT_EQ(request.Clips().size(), 1u);
        auto it = std::find(pool.begin(), pool.end(), request.Clips().front());
        ASSERT_NE(it, pool.end());
        ++drawn[static_cast<size_t>(it - pool.begin())];
    }
    for (int n : drawn) EXPECT_GT(n, 5);
    // An empty pool gives a request without clips and logs one error for each of the two
    // overloads.
    EXPECT_TRUE(AudioControllerBase::PlayRandom(std::vector<Engine::AudioClip*>{}).Clips().empty());
    EXPECT_TRUE(AudioControllerBase::PlayRandom(std::vector<std::string>{}).Clips().empty());
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 2u);
}

}  // namespace
