#include "tavro/core/audio/PlayingSound.h"

#include "tavro/core/audio/AudioStream.h"

namespace Tavro::Audio {

PlayingSound::PlayingSound(const std::shared_ptr<AudioStream>& stream) {
    if (!stream || !stream->IsPlaying()) return;
    state = std::make_shared<State>();
    state->stream = stream;
    std::weak_ptr<State> weak = state;
    stream->OnStop += [weak] {
        if (auto s = weak.lock()) s->stream.reset();
    };
}

const PlayingSound& PlayingSound::Empty() {
    static const PlayingSound empty;
    return empty;
}

std::shared_ptr<AudioStream> PlayingSound::Stream() const {
    if (!state) return nullptr;
    auto stream = state->stream.lock();
    return stream && stream->IsPlaying() ? stream : nullptr;
}

bool PlayingSound::IsEmpty() const { return Stream() == nullptr; }

void PlayingSound::Stop() const {
    if (auto stream = Stream()) stream->Stop();
}

void PlayingSound::Dispose() {
    if (state) state->stream.reset();
}

}  // namespace Tavro::Audio
