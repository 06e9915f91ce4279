#pragma once
#include "tavro/core/audio/AudioControllerBase.h"
#include "tavro/core/audio/AudioHandler.h"
#include "tavro/core/audio/StreamGroup.h"

namespace Tavro {

// Requests and groups by StreamGroup.
class AudioHandlerExtensions {
public:
    // std::out_of_range for a group outside the configured ones.
    static Audio::AudioStreamContainer& Container(StreamGroup type) {
        return Audio::AudioControllerBase::GetGroup(static_cast<int32_t>(type));
    }
    static Audio::AudioHandler& Group(Audio::AudioHandler& request, StreamGroup group) {
        return request.Group(static_cast<int32_t>(group));
    }
    static Audio::AudioHandler& SetGroup(Audio::AudioHandler& request, StreamGroup group) {
        return Group(request, group);
    }
};

}  // namespace Tavro
