#pragma once
#include <cstdint>
#include <span>

#include "engine/physics2d/RaycastHit2D.h"

namespace Quilo::Raycasting2D {

// A consumer of a 2D caster's hits. Casters call the (count, hits) form, in ascending order; answering false
// stops the caster's remaining checks.
class IRaycast2DCheck {
public:
    virtual ~IRaycast2DCheck() = default;
    virtual int32_t order() const = 0;
    virtual bool Execute(const Engine::RaycastHit2D& hit) = 0;
    virtual bool Execute(std::span<const Engine::RaycastHit2D> hits) = 0;
    virtual bool Execute(int32_t count, std::span<const Engine::RaycastHit2D> hits) = 0;
};

}  // namespace Quilo::Raycasting2D
