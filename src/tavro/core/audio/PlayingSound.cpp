#include "tavro/core/audio/PlayingSound.h"

#include "tavro/core/audio/AudioStream.h"
#include "tavro/core/services/NextFrameCall.h"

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

const PlayingSound& PlayingSound::OnComplete(Engine::Action<> action) const {
    if (!action) return *this;
    if (auto stream = Stream())
        stream->AddCompleteListener(std::move(action));
    else
        NextFrameCall::Add(std::move(action));
    return *this;
}

const PlayingSound& PlayingSound::OnStop(Engine::Action<> action) const {
    if (!action) return *this;
    if (auto stream = Stream())
        stream->OnStop += std::move(action);
    else
        NextFrameCall::Add(std::move(action));
    return *this;
}

void PlayingSound::Dispose() {
    if (state) state->stream.reset();
}

}  // namespace Tavro::Audio
