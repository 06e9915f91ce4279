#pragma once
#include <memory>

#include "engine/events/Action.h"

namespace Tavro::Audio {

class AudioStream;

// A handle to a started sound: live while its stream plays, empty for good once the stream stops. Copies share
// the same state. Main thread only.
class PlayingSound {
public:
    PlayingSound() = default;
    // Live only over a playing stream; the handle empties itself when the stream stops.
    explicit PlayingSound(const std::shared_ptr<AudioStream>& stream);

    static const PlayingSound& Empty();

    bool IsEmpty() const;
    bool IsPlaying() const { return !IsEmpty(); }
    void Stop() const;
    // Live: added to the sound's listeners; gone: called next frame.
    const PlayingSound& OnComplete(Engine::Action<> action) const;
    const PlayingSound& OnStop(Engine::Action<> action) const;
    void Dispose();
    std::shared_ptr<AudioStream> Stream() const;

    // Both empty, or both live on the same stream.
    friend bool operator==(const PlayingSound& a, const PlayingSound& b) { return a.Stream() == b.Stream(); }

private:
    struct State {
        std::weak_ptr<AudioStream> stream;
    };
    std::shared_ptr<State> state;
};

}  // namespace Tavro::Audio
