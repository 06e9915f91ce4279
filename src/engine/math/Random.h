#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Seedable xorshift128 generator: the same seed always gives the same sequence. Global() is the shared
// instance the game draws from; separate instances keep their own sequences. Main thread only.
class Random {
public:
    static constexpr int32_t kDefaultSeed = 0;

    Random() { InitState(kDefaultSeed); }
    explicit Random(int32_t seed) { InitState(seed); }

    // Starts with kDefaultSeed, so runs are reproducible until someone reseeds it.
    static Random& Global();

    void InitState(int32_t seed);

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform between min and max, both included (either order).
    float Range(float min, float max);
    // Uniform from min (included) toward max (excluded): [min, max) or, when max < min, (max, min];
    // min when they are equal.
    int32_t Range(int32_t min, int32_t max);

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    uint32_t NextUInt();
    // Uniform in [0, bound), bound > 0, without modulo bias.
    uint32_t Below(uint32_t bound);

    uint32_t s_[4] = {};
};

}  // namespace Engine
