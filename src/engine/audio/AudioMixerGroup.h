#pragma once
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// An output group a source is routed to. Every group mixes straight into the listener; the group is the
// source's label, read back by whoever routed it.
class AudioMixerGroup final : public Object {
public:
    explicit AudioMixerGroup(std::string name) { SetName(std::move(name)); }
};

}  // namespace Engine
