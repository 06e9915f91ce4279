#pragma once
#include <string>

#include "tavro/core/audio/AudioFixture.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"

namespace TavroTests {

// The framework audio fixture with a localization storage holding the tones it is given by name.
class NamedSoundsTest : public FrameworkAudioTest {
protected:
    void SetUp() override {
        FrameworkAudioTest::SetUp();
        Tavro::LocalizationManager::ResetForTests();
        Tavro::LocalizationManager::Initialize(std::make_unique<SilentStorage>(), Languages::Language::English);
    }
    void TearDown() override {
        Tavro::LocalizationManager::ResetForTests();
        FrameworkAudioTest::TearDown();
    }

    // A tone found by the audio engine under name.
    Engine::AudioClip* Sound(const std::string& name, float seconds) {
        Engine::AudioClip* clip = Clip(seconds, name);
        Tavro::LocalizationManager::AddSound(clip, false);
        return clip;
    }

private:
    class SilentStorage : public Tavro::Localization::LocalizationStorage {
    public:
        void InitLanguage() override {}
        void InitLanguage(Language) override {}
    };
};

}  // namespace TavroTests
