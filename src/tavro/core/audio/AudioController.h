/*
 * Declares the group-based front of the audio engine, a set of static calls over the state that
 * AudioControllerBase holds. Callers name a StreamGroup, which is converted to the base's group
 * index. The using-declarations keep the base's overloads visible, since methods of the same name
 * declared here would otherwise hide them. PlaySound comes in two families: one returns a
 * PlayingSound, while the deprecated one takes a source, a pitch and a completion callback and
 * returns seconds.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Action.h"
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/StreamGroup.h"

namespace Engine {
// Forward declarations are enough, as both types appear here only as pointers.
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Tavro {

// The game's entry to the audio engine, by StreamGroup. Every operation on a group outside the configured ones
// throws std::out_of_range. Requests are set up before they start, so a negative volume plays at 1.
// Main thread only.
class AudioController : public Audio::AudioControllerBase {
public:
    using AudioControllerBase::GetGroup;
    using AudioControllerBase::IsSoundPlaying;
    using AudioControllerBase::Release;
    using AudioControllerBase::StopSound;

    // The reference points into the engine's own state, so it must not be kept across
    // ResetForTests.
    static Audio::AudioStreamContainer& GetGroup(StreamGroup group);
    // The group's own volume, separate from the master volume that GetVolume reads.
    static float GetGroupVolume(StreamGroup group);
    [[deprecated("Renamed to GetGroupVolume")]] static float GetStreamVolume(StreamGroup group);
    // Not saved.
    static void SetStreamsVolume(StreamGroup group, float volume);
    static void SetStreamsVolume(float volume, StreamGroup group);
    // True mutes and false unmutes; save_settings is handed on to the group.
    static void MuteStreams(StreamGroup group, bool param, bool save_settings);
    // True unmutes the MUSIC group, and the choice is saved.
    [[deprecated("Is deprecated. Use MuteStreams for specific group.")]] static void EnableMusic(bool param);

    // Stops the sound without a fade and looks in this group only.
    static int32_t StopSound(std::string_view snd_name, StreamGroup group);
    // Stops the group's sounds without a fade; the other groups play on.
    static void Release(StreamGroup group);
    static bool IsSoundPlaying(std::string_view snd_name, StreamGroup group);

    static Audio::PlayingSound PlaySound(Engine::AudioClip* clip, StreamGroup group, float volume_override,
                                         bool loop);
    static Audio::PlayingSound PlaySound(std::string_view snd_name, StreamGroup group, float volume_override,
                                         bool loop);
    // Takes one list of intervals for the whole sequence, where the overload by names repeats a
    // single value.
    static Audio::PlayingSound PlaySound(const std::vector<Engine::AudioClip*>& clips, StreamGroup group,
                                         const std::vector<float>& intervals, float volume_override, bool loop);
    // A positive interval is added before every name.
    static Audio::PlayingSound PlaySound(const std::vector<std::string>& snd_name, StreamGroup group,
                                         float interval, float volume_override, bool loop);

    // On custom_src (a pooled source when it is null); the seconds left of the started sound.
    [[deprecated("Better use Play() method with AudioHandler")]]
    static float PlaySound(Engine::AudioClip* clip, Engine::AudioSource* custom_src, StreamGroup group,
                           float volume_override, bool loop, float pitch, Engine::Action<> on_complete);
    [[deprecated("Better use Play() method with AudioHandler")]]
    static float PlaySound(std::string_view snd_name, Engine::AudioSource* custom_src, StreamGroup group,
                           float volume_override, bool loop, float pitch, Engine::Action<> on_complete);
    [[deprecated("Better use Play() method with AudioHandler")]]
    static float PlaySound(const std::vector<Engine::AudioClip*>& clips, Engine::AudioSource* custom_src,
                           StreamGroup group, const std::vector<float>& intervals, float volume_override, bool loop,
                           float pitch, Engine::Action<> on_complete);
    // A positive interval adds to the pauses written as "||n" among the names.
    [[deprecated("Better use Play() method with AudioHandler")]]
    static float PlaySound(const std::vector<std::string>& snd_name, Engine::AudioSource* custom_src,
                           StreamGroup group, float interval, float volume_override, bool loop, float pitch,
                           Engine::Action<> on_complete);

protected:
    // Being protected, it makes a call with a bool as second argument fail to compile outside the
    // class and its subclasses.
    [[deprecated("You can use SetSoundVolume or SetMusicVolume methods instead.")]]
    static void SetStreamsVolume(float volume, bool is_music);
};

}  // namespace Tavro
