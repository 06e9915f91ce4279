/*
 * Checks the bikes' engine sound first as template data and then in motion. The first test
 * instantiates each bike and inspects its audio sources, clips and volume curves at chosen engine
 * speeds. The second loads the test road, records the pitch before any input, holds the throttle
 * through a scripted ride and compares. Asset unloading and the frame time come from the road
 * scene fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ride/HeadlessRide.h"
#include "content/scenes/TestRoadScene.h"
#include "content/support/RoadSceneFixture.h"
#include "content/templates/MotorcycleTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/vehicles/AudioEngine.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"
#include "game/vehicles/VehicleConfigBase.h"

namespace {

using Engine::AudioSource;
using Game::Scripts::Vehicles::AudioEngine;
using Game::Scripts::Vehicles::IVehicle;
using Game::Scripts::Vehicles::SplinePlayerMotorcycle;

class MotorcycleSoundTest : public ContentTests::RoadSceneTest {};

TEST_F(MotorcycleSoundTest, EveryBikeTemplateCarriesItsEngineSoundWiredToItself) {
    for (const char* name : Content::MotorcycleNames()) {
        SCOPED_TRACE(name);
        auto* bike = Engine::Resources::Instantiate(name);
        ASSERT_NE(bike, nullptr);
        auto* moto = bike->GetComponent<SplinePlayerMotorcycle>();
        auto* sound = bike->GetComponent<AudioEngine>();
        ASSERT_NE(moto, nullptr);
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(moto->m_config, nullptr);
        // Casting to IVehicle makes both sides pointers to the same interface, so the comparison
        // holds only if the sound is wired to this very instance's motorcycle.
        EXPECT_EQ(sound->m_vehicle.TypedObject(), static_cast<IVehicle*>(moto));
        struct Layer { AudioSource* source; const char* clip; };
        // The three looping layers go through the same checks, while downGear is tested apart
        // because it must not loop.
        for (Layer layer : {Layer{sound->idle.Get(), "Engine_Idle"}, Layer{sound->midOn.Get(), "Engine_MidOn"},
                            Layer{sound->midOff.Get(), "Engine_MidOff"}}) {
            SCOPED_TRACE(layer.clip);
            ASSERT_NE(layer.source, nullptr);
            EXPECT_EQ(layer.source->gameObject(), bike);
            ASSERT_NE(layer.source->Clip(), nullptr);
            EXPECT_EQ(layer.source->Clip()->Name(), layer.clip);
            EXPECT_TRUE(layer.source->Loop());
        }
        ASSERT_NE(sound->downGear.Get(), nullptr);
        EXPECT_FALSE(sound->downGear->Loop());
        // Four sources of their own.
        EXPECT_EQ(bike->GetComponents<AudioSource>().size(), 4u);
        const float redline = moto->m_config->redlineRPM();
        const float idle = moto->m_config->idleRPM();
        // The idle layer must be louder at idle than at the redline, and the two mid layers the
        // other way round, so the mix shifts from one to the others as the revs rise.
        EXPECT_GT(sound->idleCurve.Evaluate(idle), sound->idleCurve.Evaluate(redline));
        EXPECT_LT(sound->midOnCurve.Evaluate(idle), sound->midOnCurve.Evaluate(redline));
        EXPECT_LT(sound->midOffCurve.Evaluate(idle), sound->midOffCurve.Evaluate(redline));
        // Heard with the throttle closed at the top of the range.
        EXPECT_GT(sound->midOnCurve.Evaluate(redline) - AudioEngine::kClosedThrottleMidOnDrop, 0.0f);
        // Covers zero, idle, mid-range and redline. With a redline of 10000, for example, the
        // third point is 5000.
        for (float rpm : {0.0f, idle, 0.5f * redline, redline})
            for (float v : {sound->idleCurve.Evaluate(rpm), sound->midOnCurve.Evaluate(rpm),
                            sound->midOffCurve.Evaluate(rpm)}) {
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
        Engine::Object::DestroyImmediate(bike);
    }
}

TEST_F(MotorcycleSoundTest, RidingPlaysTheEngineLoopsAndRaisesTheirPitch) {
    LoadRoadScene(Content::TestRoad::kSceneName);
    auto* sound = Find<AudioEngine>();
    ASSERT_NE(sound, nullptr);
    // Lets the scene run a few frames so that the loops are already playing when they are checked.
    Runner().RunFrames(5);
    for (AudioSource* loop : {sound->idle.Get(), sound->midOn.Get(), sound->midOff.Get()}) {
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->Enabled());
        EXPECT_TRUE(loop->IsPlaying());
    }
    EXPECT_GT(sound->idle->Volume(), 0.0f);
    // Must be read before the ride is attached, as it is the baseline without throttle that the
    // last check compares with.
    const float idlePitch = sound->midOn->Pitch();
    Content::Ride::HeadlessRide ride;
    std::string error;
    // The script holds the throttle key from time 0 and is never told to release it, so the
    // throttle is still open when the volumes are read.
    ASSERT_TRUE(ride.LoadScript("0 key UpArrow down\n0 follow -1.75\n", error)) << error;
    ASSERT_TRUE(ride.Attach());
    // At 0.02 s a frame this is about 150 frames, time for the revs to climb above the baseline.
    Runner().RunSeconds(3.0f);
    EXPECT_TRUE(sound->midOn->IsPlaying());
    EXPECT_GT(sound->midOn->Volume(), 0.0f);
    EXPECT_EQ(sound->midOff->Volume(), 0.0f);  // throttle open
    EXPECT_GT(sound->midOn->Pitch(), idlePitch);
}

}  // namespace
