/*
 * Holds the audio engine's single state and steers the listener, the groups and new requests
 * through it. Run builds that state on first use from the preferences and settings, and subscribes
 * two handlers to the scene loader. When the screen is obscured, one handler stops the groups that
 * are not music-like and closes the valid_play gate; the other sets the gate from the load
 * progress. Play resolves names to clips and returns a request, which the caller configures and
 * starts.
 */
#include "tavro/core/audio/AudioControllerBase.h"

#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/io/Prefs.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/Utils.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/CanvasConstructor.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/utility/HiddenMenuExtensionAttribute.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Audio {

using SceneManagement::SceneLoaderBase;
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {
// Ad sounds are muted strictly below this master volume: 0.005 mutes them, 0.01 does not.
constexpr float kAdMuteBelow = 0.01f;

// Constructed during static initialization with the method's address. The name is a plain string,
// so renaming the method does not change it.
const Utility::HiddenMenuPage s_muteMusicPage({.type = Utility::HiddenMenuExtension::Utility},
                                              "Tavro::Audio::AudioControllerBase::AddMuteMusicToHiddenMenu",
                                              &AudioControllerBase::AddMuteMusicToHiddenMenu);
}  // namespace

struct AudioControllerBase::State {
    // The gate read by IsValidPlay; open until a scene transition closes it.
    bool valid_play = true;
    // Held by pointer, so a container keeps its address while the vector grows and the pointers
    // given out by GetGroup and GetGroups stay good until ResetForTests.
    std::vector<std::unique_ptr<AudioStreamContainer>> groups;
    // Both handlers are stored because unsubscribing needs the same object that was subscribed.
    Engine::Action<> screenObscured = [] { OnScreenObscured(); };
    Engine::Action<float> loadProgress = [](float p) { OnLoadProgress(p); };
};

std::unique_ptr<AudioControllerBase::State>& AudioControllerBase::Slot() {
    // A function-local static is created on the first call, so use during another file's static
    // initialization finds it ready. It is empty before Run and after ResetForTests.
    static std::unique_ptr<State> state;
    return state;
}

AudioControllerBase::State& AudioControllerBase::Run() {
    auto& slot = Slot();
    if (slot) return *slot;
    // The slot is filled before the rest of the setup, so a nested call to Run finds this state
    // instead of starting a second setup.
    slot = std::make_unique<State>();
    State& s = *slot;
    // Without a saved preference the master volume starts at full.
    float master = Engine::Prefs::GetFloat(main_volume_settings_pref, 1.0f);
    Engine::AudioListener::SetVolume(master);
    Engine::AudioListener::SetPause(false);
    ADS::Core::AdsInterop::SetMuteSounds(master < kAdMuteBelow);
    const auto& settings = TavroSettings::settings().audio_groups;
    // The position in the settings becomes the index GetGroup takes, and also selects the group's
    // default name.
    for (size_t i = 0; i < settings.size(); ++i)
        s.groups.push_back(std::make_unique<AudioStreamContainer>(
            settings[i], AudioGroupSettings::GetDefaultNameGroup(static_cast<int32_t>(i))));
    SceneLoaderBase::OnScreenObscured() += s.screenObscured;
    SceneLoaderBase::OnLoadProgressChange() += s.loadProgress;
    return s;
}

void AudioControllerBase::ResetForTests() {
    auto& slot = Slot();
    if (!slot) return;
    // Detached before the state goes, because a handler left behind would call Run and build the
    // engine again at the next scene event.
    SceneLoaderBase::OnScreenObscured() -= slot->screenObscured;
    SceneLoaderBase::OnLoadProgressChange() -= slot->loadProgress;
    slot.reset();
}

void AudioControllerBase::SetVolume(float volume, bool save_prefs) {
    // Has to come first: the first Run sets the listener to the saved volume and would overwrite a
    // value set before it.
    Run();
    Engine::AudioListener::SetVolume(volume);
    // An unsaved change reaches only the listener; the preference and the ad muting stay as they
    // were.
    if (!save_prefs) return;
    Engine::Prefs::SetFloat(main_volume_settings_pref, volume);
    ADS::Core::AdsInterop::SetMuteSounds(volume < kAdMuteBelow);
}

float AudioControllerBase::GetVolume() {
    Run();
    return Engine::AudioListener::Volume();
}

// Unmuting sets full volume, not the earlier level: 0.4, muted and unmuted, comes back as 1.
void AudioControllerBase::Mute(bool main_mute, bool save_prefs) { SetVolume(main_mute ? 0.0f : 1.0f, save_prefs); }

// Only an exact zero counts as muted, so 0.005 is not.
bool AudioControllerBase::IsMuted() { return GetVolume() == 0.0f; }

void AudioControllerBase::Pause(bool param) {
    Run();
    Engine::AudioListener::SetPause(param);
}

bool AudioControllerBase::IsPaused() {
    Run();
    return Engine::AudioListener::IsPaused();
}

void AudioControllerBase::SetSoundsVolume(float volume, bool save_prefs) {
    for (auto* group : GetGroups(false)) group->SetVolume(volume, save_prefs);
}

void AudioControllerBase::SetMusicVolume(float volume, bool save_prefs) {
    for (auto* group : GetGroups(true)) group->SetVolume(volume, save_prefs);
}

void AudioControllerBase::MuteAllStreams(bool mute, bool save_prefs) {
    for (auto* group : GetGroups()) group->Mute(mute, save_prefs);
}

// Covers the music-like groups as well, with the flag inverted because groups only know muting.
void AudioControllerBase::EnableSounds(bool enable, bool save_prefs) {
    for (auto* group : GetGroups()) group->Mute(!enable, save_prefs);
}

int32_t AudioControllerBase::StopSound(std::string_view snd_name, float fade_duration) {
    int32_t sum = 0;
    // Goes on through the remaining groups after a match, as the same name may play in several.
    for (auto* group : GetGroups()) sum += group->StopSound(snd_name, fade_duration);
    return sum;
}

bool AudioControllerBase::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
    for (auto* group : GetGroups())
        if (group->IsSoundPlaying(snd_name, searchInWholeSequence)) return true;
    return false;
}

void AudioControllerBase::Release(bool leave_music) {
    if (leave_music) {
        ReleaseLeaveMusic();
        return;
    }
    for (auto* group : GetGroups()) group->StopSounds(0.0f);
}

void AudioControllerBase::ReleaseLeaveMusic() {
    for (auto* group : GetGroups(false)) group->StopSounds(0.0f);
}

AudioStreamContainer& AudioControllerBase::GetGroup(int32_t index) {
    auto& groups = Run().groups;
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= groups.size())
        throw std::out_of_range("Audio group index " + std::to_string(index) + " is out of range");
    return *groups[static_cast<size_t>(index)];
}

std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups() {
    std::vector<AudioStreamContainer*> out;
    for (auto& group : Run().groups) out.push_back(group.get());
    return out;
}

// Splits the groups by IsMusicLike: true gives the music-like ones, false the rest. The volume
// setters and ReleaseLeaveMusic rest on this split.
std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups(bool music_like) {
    std::vector<AudioStreamContainer*> out;
    for (auto& group : Run().groups)
        if (group->IsMusicLike() == music_like) out.push_back(group.get());
    return out;
}

Engine::AudioClip* AudioControllerBase::GetSound(std::string_view snd_name) {
    Run();
    return LocalizationManager::GetSound(snd_name);
}

AudioHandler AudioControllerBase::Play(const std::vector<std::string>& sound) {
    if (sound.empty()) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "ArgumentNull - Audio clip names can not be empty!");
        return AudioHandler();
    }
    // A lone name skips the pause parsing, so "||2" on its own is looked up as a sound name. A
    // name without a clip gives an empty request.
    if (sound.size() == 1) {
        Engine::AudioClip* clip = GetSound(sound.front());
        return clip ? AudioHandler({clip}) : AudioHandler();
    }
    ParsedNames parsed = ParseSoundNames(sound, [](const std::string& name) { return GetSound(name); });
    // Reached when no entry produced a clip, for instance a list made only of pauses. The names
    // are joined for the log, so "a" and "b" read "a, b".
    if (parsed.clips.empty()) {
        std::string names;
        for (const auto& name : sound) names += (names.empty() ? "" : ", ") + name;
        TavroDebugExtensions::Error(TavroDebug::Audio, "No sound was found for a queue! Sound Names: " + names);
        return AudioHandler();
    }
    AudioHandler request(std::move(parsed.clips));
    request.Intervals(std::move(parsed.pauses));
    return request;
}

AudioHandler AudioControllerBase::Play(const std::vector<Engine::AudioClip*>& clip) {
    if (clip.empty()) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "ArgumentNull - AudioClips can not be empty!");
        return AudioHandler();
    }
    // The first clip decides: null there refuses the whole request, however many clips follow.
    if (!clip.front()) {
        TavroDebugExtensions::Error(TavroDebug::Audio, "You're trying to play a NULL AudioClip! Check it.");
        return AudioHandler();
    }
    return AudioHandler(clip);
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<std::string>& sound) {
    // The empty list goes to Play for its error message, so GetRandomElement is not called without
    // elements.
    if (sound.empty()) return Play(sound);
    return Play(std::vector<std::string>{Utils::GetRandomElement(sound)});
}

AudioHandler AudioControllerBase::PlayRandom(const std::vector<Engine::AudioClip*>& clip) {
    if (clip.empty()) return Play(clip);
    return Play(std::vector<Engine::AudioClip*>{Utils::GetRandomElement(clip)});
}

// The settings are chained ahead of Start, and AllowDuplicate(false) keeps a second copy of the
// same track from being layered on the first.
PlayingSound AudioControllerBase::PlayMusic(std::string_view name, float volume, bool loop) {
    return Play(std::vector<std::string>{std::string(name)})
        .LikeMusic()
        .Volume(volume)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

PlayingSound AudioControllerBase::PlayMusic(Engine::AudioClip* clip, float volume, bool loop) {
    return Play(std::vector<Engine::AudioClip*>{clip})
        .LikeMusic()
        .Volume(volume)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

PlayingSound AudioControllerBase::PlayVoice(std::string_view snd_name, float volume_override, bool loop) {
    return Play(std::vector<std::string>{std::string(snd_name)})
        .LikeVoice()
        .Volume(volume_override)
        .AllowDuplicate(false)
        .Loop(loop)
        .Start();
}

// True needs a master volume other than zero and at least one unmuted group; with no groups
// configured the answer is false.
bool AudioControllerBase::IsEnabledSounds() {
    if (GetVolume() == 0.0f) return false;
    for (auto* group : GetGroups())
        if (!group->IsMuted()) return true;
    return false;
}

void AudioControllerBase::ReleaseOnChangeScene(bool enabled) {
    State& s = Run();
    // Removing before adding keeps a single subscription however often this is called with true.
    // With false, obscuring the screen neither stops sounds nor closes the gate, while load
    // progress still sets the gate.
    SceneLoaderBase::OnScreenObscured() -= s.screenObscured;
    if (enabled) SceneLoaderBase::OnScreenObscured() += s.screenObscured;
}

void AudioControllerBase::AddMuteMusicToHiddenMenu(Engine::RectTransform* parent) {
    CanvasConstructor::AddToggle(parent, "Enable Music", !GetGroup(AudioGroupSettings::MUSIC).IsMuted(),
                                 [](CanvasConstructor::ChangeToggle&, bool isOn) {
                                     // The group is looked up again at each change instead of
                                     // being captured, and the change is not saved.
                                     GetGroup(AudioGroupSettings::MUSIC).Mute(!isOn, false);
                                 });
}

bool AudioControllerBase::IsValidPlay() {
    State& s = Run();
    // Reopens the gate once no level is loading, so a transition whose progress never passed one
    // half does not leave it closed.
    if (!s.valid_play && !SceneLoaderBase::IsLoadingLevel()) s.valid_play = true;
    return s.valid_play;
}

void AudioControllerBase::OnScreenObscured() {
    ReleaseLeaveMusic();
    Run().valid_play = false;
}

// Strictly above one half opens the gate: 0.5 keeps it closed, 0.51 opens it, and a later lower
// value closes it again.
void AudioControllerBase::OnLoadProgress(float progress) { Run().valid_play = progress > 0.5f; }

}  // namespace Tavro::Audio
