/*
 * Covers the component that plays background music at the volume kept in the player's progress.
 * Boot stores a document with a chosen volume and builds the context that serves it, and Music
 * adds the component with a single clip. Playback begins with the component's start, on the first
 * frame, after which changes to the saved volume reach the music group directly. The remaining
 * tests deal with destruction, both before the start and at the end of a run.
 */
#include "game/common/MusicManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "tavro/core/audio/AudioController.h"
#include "tavro/core/audio/AudioFixture.h"

namespace {

using Engine::GameObject;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::MusicManager;
using Game::Scripts::Common::PlayerProgress::PlayerProgressSE;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using Tavro::AudioController;
using Tavro::StreamGroup;

class MusicManagerTest : public TavroTests::FrameworkAudioTest {
protected:
    // The boot objects with a progress document whose music volume is musicVolume.
    PlayerProgressService* Boot(float musicVolume) {
        PlayerProgressSE stored;
        stored.AudioSettings.VolumeMusic.SetValue(musicVolume);
        // Stored under the service's own key before the service is created, so that it loads this
        // document instead of starting with a new one.
        Engine::Prefs::SetString(PlayerProgressService::PREFS_KEY, Engine::JsonFields::ToJson(stored));
        Engine::Application::BuildScope scope;
        auto* go = GameObject::Create("Systems");
        auto* context = go->AddComponent<GameContext>();
        auto* service = go->AddComponent<PlayerProgressService>();
        context->m_playerProgressService = service;
        // Keeps the context and its service alive when a test loads another scene.
        Engine::Object::DontDestroyOnLoad(go);
        return service;
    }
    MusicManager* Music(Engine::AudioClip* clip) {
        auto* music = GameObject::Create("Music")->AddComponent<MusicManager>();
        music->_music = {clip};
        return music;
    }
    static std::vector<Tavro::Audio::PlayingSound> Playing() {
        return AudioController::GetGroup(StreamGroup::MUSIC).GetAllPlaying();
    }
};

TEST_F(MusicManagerTest, PlaysLoopingInTheMusicGroupAtTheSavedVolumeThroughThePause) {
    Boot(0.4f);
    auto* clip = Clip(0.2f, "Music_Garage");
    Music(clip);
    EXPECT_TRUE(Playing().empty());  // not before its start
    Runner().Step();
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].Clip(), clip);
    EXPECT_FLOAT_EQ(playing[0].Volume(), 0.4f);
    EXPECT_TRUE(playing[0].Loop());
    EXPECT_TRUE(playing[0].IgnoreListenerPause());
    Tavro::Audio::AudioControllerBase::Pause(true);
    // Being listed as playing is not enough: the output must still carry sound while the listener
    // is paused.
    EXPECT_GT(Peak(30), 0.0f);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(MusicManagerTest, AVolumeChangeMovesTheMusicGroupAtOnceAndSavesNoAudioPreference) {
    auto* service = Boot(1.0f);
    auto* music = Music(Clip(0.2f));
    Runner().Step();
    auto& volume = service->Progress()->AudioSettings.VolumeMusic;
    volume.SetValue(0.3f);
    // No frame is stepped between the change and this check, so the volume has to travel through
    // the change event. The effects group must stay at 1.
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 0.3f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::FX), 1.0f);
    // The progress document is the one place where this volume is kept; the audio framework must
    // not store a second copy.
    EXPECT_FALSE(Engine::Prefs::HasKey("tavrogroupvolumeMUSIC"));
    Engine::Object::DestroyImmediate(music->gameObject());
    // Destroying the component removes its listener, so the later change to 0.7 leaves the group
    // at 0.3.
    EXPECT_EQ(volume.OnValueChanged.Count(), 0u);
    volume.SetValue(0.7f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 0.3f);
}

TEST_F(MusicManagerTest, DestroyedBeforeItsStartItLeavesTheProgressDocumentAlone) {
    auto* clip = Clip(0.2f);
    Engine::Object::DestroyImmediate(Music(clip)->gameObject());  // no context at all
    auto* service = Boot(1.0f);
    auto& volume = service->Progress()->AudioSettings.VolumeMusic;
    // A listener of the test's own makes the count telling: 1 afterwards means that the music
    // neither added one nor removed one that was not its own.
    volume.OnValueChanged += [](float) {};
    Engine::Object::DestroyImmediate(Music(clip)->gameObject());
    EXPECT_EQ(volume.OnValueChanged.Count(), 1u);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(MusicManagerTest, TheRunMayEndWithTheBootObjectsGoneFirst) {
    auto* clip = Clip(0.2f);
    Engine::SceneRegistry::Clear();
    // The builder captures the fixture and the clip, so the registry, which is shared between
    // tests, is cleared again at the end.
    Engine::SceneRegistry::RegisterBuilder("Garage", [this, clip](Engine::Scene) { Music(clip); });
    Engine::SceneRegistry::SetBuildList({"Garage"});
    Boot(1.0f);
    Engine::SceneManager::LoadScene("Garage");  // a scene made after the boot objects' one, as in the game
    Runner().RunFrames(2);
    ASSERT_EQ(Playing().size(), 1u);
    // The boot objects may be destroyed before the music here, so its clean-up must cope with a
    // context that is already gone.
    Runner().Quit();
    Engine::SceneRegistry::Clear();
}

}  // namespace
