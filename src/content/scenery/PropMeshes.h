#pragma once
#include <cstdint>

#include "content/scenery/Scenery.h"
#include "engine/math/Color.h"

namespace Content::Road {
class MeshWriter;
}

namespace Content::Scenery {

// The warm light of lit windows and lamp heads (their vertex colour and their material's emission).
inline constexpr Engine::Color kGlow{1.0f, 0.85f, 0.55f};

// Appends the prop's shapes: lit windows and lamp heads at night into submesh 1, the rest into submesh 0.
// hill is the colour of a horizon hill.
void AddProp(Road::MeshWriter& mesh, const Prop& prop, bool night, const Engine::Color& hill);

}  // namespace Content::Scenery
