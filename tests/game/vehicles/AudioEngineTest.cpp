/*
 * Drives the engine sound of a vehicle frame by frame and reads back the pitch, volume and play
 * state of its four audio sources. Three loops (idle, midOn, midOff) follow engine speed, throttle
 * and the player's effects volume, and a one-shot marks a down-shift. The tests change an input on
 * the bike, the saved settings or the time controller, step the runner so that the component
 * reacts, then look at the sources. Peak measurements check what is really heard.
 */
#include "game/vehicles/AudioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/levels/TimeScaleController.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleConfigBase.h"

using Engine::AnimationCurve;
using Engine::AudioSource;
using Engine::GameObject;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Game::Scripts::Levels::TimeScaleController;
using Game::Scripts::Vehicles::AudioEngine;
using Game::Scripts::Vehicles::Vehicle;
using Game::Scripts::Vehicles::VehicleConfigBase;

namespace {

// Lets a test dictate the engine speed directly, with no gearbox or wheels behind it.
class TestBike : public Vehicle {
public:
    float rpm() const override { return m_rpm; }
    float m_rpm = 0.0f;
};

// A bike with its engine sound on looping tones, the effects volume 0.8, the race's time-scale controller.
class AudioEngineTest : public TestSupport::AudioTest {
protected:
    static constexpr float kV = 0.8f;

    void SetUp() override {
        AudioTest::SetUp();
        PlayerProgressSE stored;
        stored.AudioSettings.VolumeFX.SetValue(kV);
        // The volume is stored before the progress service is created below, so that the service
        // starts from 0.8 and not from its default.
        Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
        config.m_redlineRPM = 10000.0f;
        Engine::Application::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        auto* context = systems->AddComponent<GameContext>();
        service = systems->AddComponent<PlayerProgressService>();
        context->m_playerProgressService = service;
        time = GameObject::Create("Level")->AddComponent<TimeScaleController>();
        auto* go = GameObject::Create("Bike");
        bike = go->AddComponent<TestBike>();
        bike->m_config = &config;
        engine = go->AddComponent<AudioEngine>();
        engine->m_vehicle.SetTypedObject(bike);
        // Walks over the addresses of the four fields, so that one body creates a source and
        // assigns it to each of them.
        for (auto* field : {&engine->idle, &engine->midOn, &engine->midOff, &engine->downGear}) {
            auto* source = go->AddComponent<AudioSource>();
            // The sources get raw pointers, so the fixture keeps the clips alive in this vector.
            clips.push_back(Tone(1.0f));
            source->SetClip(clips.back().get());
            // The down-shift is the only source that plays once and stops.
            source->SetLoop(field != &engine->downGear);
            *field = source;
        }
        // Flat curves make the volumes independent of engine speed, so the volume tests see only
        // throttle and effects volume. The three heights differ so that mixed-up curves would
        // show.
        engine->idleCurve = AnimationCurve::Constant(0.0f, 20000.0f, 0.25f);
        engine->midOnCurve = AnimationCurve::Constant(0.0f, 20000.0f, 0.5f);
        engine->midOffCurve = AnimationCurve::Constant(0.0f, 20000.0f, 0.6f);
    }

    std::vector<AudioSource*> Loops() const { return {engine->idle.Get(), engine->midOn.Get(), engine->midOff.Get()}; }
    std::vector<AudioSource*> All() const {
        return {engine->idle.Get(), engine->midOn.Get(), engine->midOff.Get(), engine->downGear.Get()};
    }
    // Silences the engine through the effects volume or the vehicle reference, or lifts that again.
    void Silence(bool byVolume, bool silent) {
        // Lifting the silence sets 0.5, not the initial 0.8, so exact volumes from the other tests
        // do not hold afterwards.
        if (byVolume)
            service->Progress()->AudioSettings.VolumeFX.SetValue(silent ? 0.0f : 0.5f);
        else if (silent)
            engine->m_vehicle.SetObject(nullptr);
        else
            engine->m_vehicle.SetTypedObject(bike);
    }

    VehicleConfigBase config;
    std::vector<std::unique_ptr<Engine::AudioClip>> clips;
    PlayerProgressService* service = nullptr;
    TimeScaleController* time = nullptr;
    TestBike* bike = nullptr;
    AudioEngine* engine = nullptr;
};

}  // namespace

TEST_F(AudioEngineTest, PitchesFollowTheEngineSpeedUpToTheRedline) {
    struct Case { float rpm; float midOn; float midOff; };
    // Pitch runs linearly with rpm / redline, held between 0 and 1: midOn from 0.3 to 1.5, midOff
    // from 0.5 to 1. At 5000 of 10000 rpm that gives 0.3 + 0.5 x 1.2 = 0.9 and 0.5 + 0.5 x 0.5 =
    // 0.75. 12000 rpm gives the redline values and -500 the values of a standing engine.
    for (Case c : {Case{5000.0f, 0.9f, 0.75f}, Case{12000.0f, 1.5f, 1.0f}, Case{0.0f, 0.3f, 0.5f},
                   Case{-500.0f, 0.3f, 0.5f}}) {
        SCOPED_TRACE(c.rpm);
        bike->m_rpm = c.rpm;
        Runner().Step();
        EXPECT_FLOAT_EQ(engine->midOn->Pitch(), c.midOn);
        EXPECT_FLOAT_EQ(engine->midOff->Pitch(), c.midOff);
    }
}

TEST_F(AudioEngineTest, VolumesFollowTheCurvesTheThrottleAndTheEffectsVolume) {
    struct Case { float gas; float midOn; float midOff; };
    // Expected volume is curve x effects volume x throttle share. For midOn that is 0.5 x 0.8 =
    // 0.4 at full gas and 60 percent of it, 0.24, with the throttle closed. midOff does the
    // opposite: 0.6 x 0.8 = 0.48 closed and 0 at full gas. Negative gas counts as closed.
    for (Case c : {Case{0.0f, 0.24f, 0.48f}, Case{1.0f, 0.4f, 0.0f}, Case{-1.0f, 0.24f, 0.48f}}) {
        SCOPED_TRACE(c.gas);
        bike->SetGas(c.gas);
        Runner().Step();
        EXPECT_FLOAT_EQ(engine->midOn->Volume(), c.midOn);
        EXPECT_FLOAT_EQ(engine->midOff->Volume(), c.midOff);
        // Idle ignores the throttle: 0.25 x 0.8 = 0.2 in all three cases.
        EXPECT_FLOAT_EQ(engine->idle->Volume(), 0.2f);
    }
}

TEST_F(AudioEngineTest, FrozenTimePausesTheLoopsWhereTheyAre) {
    Runner().RunFrames(3);
    for (auto* loop : Loops()) EXPECT_TRUE(loop->IsPlaying());
    std::vector<float> before;
    for (auto* loop : Loops()) before.push_back(loop->Time());
    time->FreezeTime(true);
    Runner().Step();
    // The reference positions are read after the step that pauses the loops, because they may
    // still advance until the component notices the freeze.
    std::vector<float> at;
    for (auto* loop : Loops()) at.push_back(loop->Time());
    Runner().RunFrames(5);
    const auto loops = Loops();
    for (size_t i = 0; i < loops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(before[i], 0.0f);
        EXPECT_GE(at[i], before[i]);
        EXPECT_FALSE(loops[i]->IsPlaying());
        // Five more frames must not move the position; a loop that was merely muted would run on.
        EXPECT_FLOAT_EQ(loops[i]->Time(), at[i]);
    }
    time->FreezeTime(false);
    Runner().Step();
    for (size_t i = 0; i < loops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(loops[i]->IsPlaying());
        EXPECT_GE(loops[i]->Time(), at[i]);  // resumed, not restarted from 0
    }
}

TEST_F(AudioEngineTest, DownGearHoldsMidOnWhileTheThrottleIsClosed) {
    Runner().Step();
    // The normal closed-throttle volume, checked first so that the change below can only come from
    // the down-shift.
    ASSERT_FLOAT_EQ(engine->midOn->Volume(), 0.24f);
    engine->DownGear();
    Runner().Step();
    EXPECT_TRUE(engine->isDownGear());
    // The held volume is the bare constant, not scaled by curve or effects volume.
    EXPECT_FLOAT_EQ(engine->midOn->Volume(), AudioEngine::kDownGearMidOnVolume);
    // With the step above this makes 7 frames of 1/60 s, about 0.12 s, still inside the hold.
    Runner().RunFrames(6);  // 0.1 s
    EXPECT_TRUE(engine->isDownGear());
    EXPECT_FLOAT_EQ(engine->midOn->Volume(), AudioEngine::kDownGearMidOnVolume);
    // Now 14 frames, about 0.23 s, so the 0.2 s hold has run out.
    Runner().RunFrames(7);  // past 0.2 s
    EXPECT_FALSE(engine->isDownGear());
    // One more step lets the volume be computed anew with the flag already cleared.
    Runner().Step();
    EXPECT_FLOAT_EQ(engine->midOn->Volume(), 0.24f);
}

TEST_F(AudioEngineTest, TheDownShiftIsHeardOnceAtTheEffectsVolume) {
    // Only the down-shift sounds: the loops are left out.
    engine->idle = nullptr;
    engine->midOn = nullptr;
    engine->midOff = nullptr;
    // Replaces the one-second tone with one short enough to end within the six frames run below.
    clips.push_back(Tone(0.1f));
    engine->downGear->SetClip(clips.back().get());
    Runner().Step();
    // Silence before the shift shows that later peaks come from the down-shift alone.
    EXPECT_EQ(Peak(2), 0.0f);
    std::vector<float> peaks;
    for (float v : {1.0f, 0.5f}) {
        SCOPED_TRACE(v);
        service->Progress()->AudioSettings.VolumeFX.SetValue(v);
        engine->DownGear();
        EXPECT_TRUE(engine->downGear->IsPlaying());
        EXPECT_FLOAT_EQ(engine->downGear->Volume(), v);
        Peak(1);  // the device glides to the new gain
        peaks.push_back(Peak(3));
        Runner().RunFrames(6);
        EXPECT_FALSE(engine->downGear->IsPlaying());  // once: the clip does not loop
        EXPECT_EQ(Peak(3), 0.0f);
    }
    EXPECT_GT(peaks[0], 0.1f);
    // Halving the effects volume must halve the measured peak. The tolerance leaves room for the
    // device's mixing.
    EXPECT_NEAR(peaks[1] / peaks[0], 0.5f, 0.03f);
}

TEST_F(AudioEngineTest, TheSourcesComeBackOnceTheEngineMayBeHeardAgain) {
    for (bool byVolume : {true, false}) {
        SCOPED_TRACE(byVolume ? "effects volume" : "vehicle");
        // The second round starts from the state the first one left, so it also shows that the
        // engine recovered fully.
        Runner().RunFrames(2);
        for (auto* loop : Loops()) EXPECT_TRUE(loop->IsPlaying());
        Silence(byVolume, true);
        Runner().Step();
        for (auto* source : All()) EXPECT_FALSE(source->Enabled());
        Silence(byVolume, false);
        Runner().Step();
        for (auto* source : All()) EXPECT_TRUE(source->Enabled());
        for (auto* loop : Loops()) EXPECT_TRUE(loop->IsPlaying());
        // Enabling the source again must not replay the shift: only DownGear starts it.
        EXPECT_FALSE(engine->downGear->IsPlaying());
    }
}
