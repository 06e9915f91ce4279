/*
 * Puts the framework's static state back to its start before and after each test, so that volumes,
 * queued calls or a running transition don't leak into the next one. Test classes derive from the
 * fixture and take their clips from Clip, which keeps ownership.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Time.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace TavroTests {

// The loopback-device fixture with the framework's audio engine, settings, queue and log channels reset around
// each test, and tones made on request.
class FrameworkAudioTest : public TestSupport::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        Reset();
        Runner();
    }
    void TearDown() override {
        Reset();
        // Tests may stop the game clock, and the scale is static.
        Engine::Time::SetTimeScale(1.0f);
        AudioTest::TearDown();
    }
    static void Reset() {
        Tavro::Audio::AudioControllerBase::ResetForTests();
        Tavro::NextFrameCall::ResetForTests();
        Tavro::ADS::Core::AdsInterop::ResetForTests();
        Tavro::TavroSettings::ResetForTests();
        Tavro::SceneManagement::SceneLoaderBase::ResetForTests();
        Tavro::Utility::TavroDebugExtensions::ResetOverrides();
    }

    Engine::AudioClip* Clip(float seconds, const std::string& name = "tone") {
        clips.push_back(Tone(seconds, 1, name));
        return clips.back().get();
    }

    // Owns the clips until the fixture is destroyed, after TearDown. Growing the vector leaves the
    // raw pointers from Clip valid.
    std::vector<std::unique_ptr<Engine::AudioClip>> clips;
};

}  // namespace TavroTests
