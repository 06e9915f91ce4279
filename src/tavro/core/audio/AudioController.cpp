/*
 * Maps calls made with a StreamGroup onto the base class's indexed groups, and turns the long
 * PlaySound parameter lists into AudioHandler requests. Each PlaySound follows one path: Play
 * builds the request from clips or names, Group picks the stream group, the setters fill in the
 * rest, and the start comes last. Overloads without a custom source return the PlayingSound; those
 * with one go through StartOn and return seconds. No state is kept here, as the groups belong to
 * AudioControllerBase.
 */
#include "tavro/core/audio/AudioController.h"

#include "tavro/core/audio/AudioHandlerExtensions.h"

namespace Tavro {

using Audio::AudioHandler;
using Audio::PlayingSound;

namespace {

// The seconds left of a request started on the caller's source.
float StartOn(AudioHandler& request, Engine::AudioSource* custom_src) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The warning is silenced for this one call, so other uses of the deprecated Start still show
    // up in the build.
    return request.Start(custom_src).TimeLeft();
#pragma GCC diagnostic pop
}

// Repeats the interval once per listed name: 3 names at 0.5 add {0.5, 0.5, 0.5}. Zero or a
// negative interval leaves the request as Play built it.
void AddIntervals(AudioHandler& request, size_t count, float interval) {
    if (interval > 0.0f) request.AddIntervals(std::vector<float>(count, interval));
}

}  // namespace

Audio::AudioStreamContainer& AudioController::GetGroup(StreamGroup group) {
    // The enum's number is the index into the configured audio groups, so the enum and the order
    // of the settings' entries must stay in step.
    return AudioControllerBase::GetGroup(static_cast<int32_t>(group));
}

float AudioController::GetGroupVolume(StreamGroup group) { return GetGroup(group).Volume(); }

float AudioController::GetStreamVolume(StreamGroup group) { return GetGroupVolume(group); }

// The false means the volume is not saved; the overload with swapped arguments ends here too.
void AudioController::SetStreamsVolume(StreamGroup group, float volume) { GetGroup(group).SetVolume(volume, false); }

void AudioController::SetStreamsVolume(float volume, StreamGroup group) { SetStreamsVolume(group, volume); }

// Reaches groups by kind instead of by name: true sets the music-like groups, false the others,
// and neither is saved.
void AudioController::SetStreamsVolume(float volume, bool is_music) {
    if (is_music)
        SetMusicVolume(volume, false);
    else
        SetSoundsVolume(volume, false);
}

void AudioController::MuteStreams(StreamGroup group, bool param, bool save_settings) {
    GetGroup(group).Mute(param, save_settings);
}

// The flag is inverted, since the group knows only muting: true unmutes. Unlike the volume setters
// above, this one saves.
void AudioController::EnableMusic(bool param) { GetGroup(StreamGroup::MUSIC).Mute(!param, true); }

int32_t AudioController::StopSound(std::string_view snd_name, StreamGroup group) {
    // A fade of 0 asks for the sound to end at once.
    return GetGroup(group).StopSound(snd_name, 0.0f);
}

void AudioController::Release(StreamGroup group) { GetGroup(group).StopSounds(0.0f); }

bool AudioController::IsSoundPlaying(std::string_view snd_name, StreamGroup group) {
    // Passes false for searchInWholeSequence, which is also the base method's default.
    return GetGroup(group).IsSoundPlaying(snd_name, false);
}

PlayingSound AudioController::PlaySound(Engine::AudioClip* clip, StreamGroup group, float volume_override,
                                        bool loop) {
    // A single clip travels as a one-element list. For a null clip Play logs an error and hands
    // back an empty request, on which the chain below still runs.
    AudioHandler request = Play(std::vector<Engine::AudioClip*>{clip});
    return AudioHandlerExtensions::Group(request, group).Volume(volume_override).Loop(loop).Start();
}

PlayingSound AudioController::PlaySound(std::string_view snd_name, StreamGroup group, float volume_override,
                                        bool loop) {
    // A lone name is looked up directly, so the "||n" pause form has a meaning only in the list
    // overloads.
    AudioHandler request = Play(std::vector<std::string>{std::string(snd_name)});
    return AudioHandlerExtensions::Group(request, group).Volume(volume_override).Loop(loop).Start();
}

PlayingSound AudioController::PlaySound(const std::vector<Engine::AudioClip*>& clips, StreamGroup group,
                                        const std::vector<float>& intervals, float volume_override, bool loop) {
    // The caller's intervals go in as given; Play sets none of its own for a list of clips.
    AudioHandler request = Play(clips);
    return AudioHandlerExtensions::Group(request, group)
        .Volume(volume_override)
        .Loop(loop)
        .Intervals(intervals)
        .Start();
}

PlayingSound AudioController::PlaySound(const std::vector<std::string>& snd_name, StreamGroup group,
                                        float interval, float volume_override, bool loop) {
    AudioHandler request = Play(snd_name);
    AudioHandlerExtensions::Group(request, group).Volume(volume_override).Loop(loop);
    // Added on top of what the request holds, because Play may already have stored the pauses of
    // "||n" entries there.
    AddIntervals(request, snd_name.size(), interval);
    return request.Start();
}

float AudioController::PlaySound(Engine::AudioClip* clip, Engine::AudioSource* custom_src, StreamGroup group,
                                 float volume_override, bool loop, float pitch, Engine::Action<> on_complete) {
    AudioHandler request = Play(std::vector<Engine::AudioClip*>{clip});
    // The chain's result is dropped: the setters work on request itself, which StartOn then
    // starts.
    AudioHandlerExtensions::Group(request, group)
        .Volume(volume_override)
        .Loop(loop)
        .Pitch(pitch)
        .OnComplete(std::move(on_complete));
    return StartOn(request, custom_src);
}

float AudioController::PlaySound(std::string_view snd_name, Engine::AudioSource* custom_src, StreamGroup group,
                                 float volume_override, bool loop, float pitch, Engine::Action<> on_complete) {
    AudioHandler request = Play(std::vector<std::string>{std::string(snd_name)});
    AudioHandlerExtensions::Group(request, group)
        .Volume(volume_override)
        .Loop(loop)
        .Pitch(pitch)
        .OnComplete(std::move(on_complete));
    return StartOn(request, custom_src);
}

float AudioController::PlaySound(const std::vector<Engine::AudioClip*>& clips, Engine::AudioSource* custom_src,
                                 StreamGroup group, const std::vector<float>& intervals, float volume_override,
                                 bool loop, float pitch, Engine::Action<> on_complete) {
    AudioHandler request = Play(clips);
    AudioHandlerExtensions::Group(request, group)
        .Volume(volume_override)
        .Loop(loop)
        .Intervals(intervals)
        .Pitch(pitch)
        .OnComplete(std::move(on_complete));
    return StartOn(request, custom_src);
}

float AudioController::PlaySound(const std::vector<std::string>& snd_name, Engine::AudioSource* custom_src,
                                 StreamGroup group, float interval, float volume_override, bool loop, float pitch,
                                 Engine::Action<> on_complete) {
    AudioHandler request = Play(snd_name);
    AudioHandlerExtensions::Group(request, group).Volume(volume_override).Loop(loop);
    AddIntervals(request, snd_name.size(), interval);
    // The completion callback has to be in place before StartOn, which starts the sound.
    request.Pitch(pitch).OnComplete(std::move(on_complete));
    return StartOn(request, custom_src);
}

}  // namespace Tavro
