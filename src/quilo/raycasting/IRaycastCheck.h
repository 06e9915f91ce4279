#pragma once
#include <cstdint>
#include <span>

#include "engine/physics/RaycastHit.h"

namespace Quilo::Raycasting {

// A consumer of a caster's hits. Casters call the (count, hits) form, in ascending order; answering false
// stops the caster's remaining checks.
class IRaycastCheck {
public:
    virtual ~IRaycastCheck() = default;
    virtual int32_t order() const = 0;
    virtual bool Execute(const Engine::RaycastHit& hit) = 0;
    virtual bool Execute(std::span<const Engine::RaycastHit> hits) = 0;
    virtual bool Execute(int32_t count, std::span<const Engine::RaycastHit> hits) = 0;
};

}  // namespace Quilo::Raycasting
