#pragma once
#include <cstdint>

namespace Quilo::Shared {

// The pass a query component runs in. Only the exact values 1, 2 and 4 select a pass.
enum class UpdateType : int8_t { None = 0, PerFrame = 1, AfterFrame = 2, PhysicsStep = 4 };

}  // namespace Quilo::Shared
