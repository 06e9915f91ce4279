/*
 * Boots the whole game into the garage and checks that the music volume kept in the saved progress
 * reaches the sound that plays. The test saves a progress store to the preferences, the boot reads
 * it back, and the audio controller's music group is then asked what is playing. A last check
 * listens to the captured output, so a clip that counts as playing but gives silence fails too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Resources.h"
#include "engine/core/Startup.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "tavro/core/audio/AudioController.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "content/support/GameBootFixture.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Tavro::AudioController;
using Tavro::StreamGroup;
using Tavro::SceneManagement::SceneLoaderBase;

// The game booted into the garage with the shipped settings, scenes, templates and generated sounds.
class GarageSceneTest : public ContentTests::GameBootTest {
protected:
    void BootToGarage() { ASSERT_TRUE(BootUntil([](const std::string& scene) { return scene == "Garage"; })); }
};

TEST_F(GarageSceneTest, TheGarageMusicPlaysAtTheSavedMusicVolume) {
    PlayerProgressSE stored;
    stored.AudioSettings.VolumeMusic.SetValue(0.4f);
    Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
    Engine::Prefs::Save();  // the boot reads the store from disk
    Engine::AudioDevice::SetCaptureEnabled(true);
    BootToGarage();
    auto playing = AudioController::GetGroup(StreamGroup::MUSIC).GetAllPlaying();
    // The count is asserted before the first entry is read, as playing[0] must not be touched on
    // an empty list.
    ASSERT_EQ(playing.size(), 1u);
    ASSERT_NE(playing[0].Clip(), nullptr);
    EXPECT_EQ(playing[0].Clip()->Name(), "Music_Garage");
    EXPECT_FLOAT_EQ(playing[0].Volume(), 0.4f);
    EXPECT_TRUE(playing[0].Loop());
    EXPECT_TRUE(AudioController::IsSoundPlaying("Music_Garage", StreamGroup::MUSIC));
    // Drops what was captured during the boot, so the peak comes from the five frames run next.
    Engine::AudioDevice::ClearLoopbackSamples();
    runner->RunFrames(5);
    float peak = 0.0f;
    for (float v : Engine::AudioDevice::LoopbackSamples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f);
    runner->Quit();
}

}  // namespace
