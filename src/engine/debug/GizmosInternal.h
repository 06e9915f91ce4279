#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine::GizmosInternal {

// The lines collected since the last render, two vertices each; the render pipeline draws and clears them.
const std::vector<LineVertex>& Lines();
void ClearLines();

}  // namespace Engine::GizmosInternal
