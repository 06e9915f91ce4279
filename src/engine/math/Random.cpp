#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

Random& Random::Global() {
    static Random global;
    return global;
}

void Random::InitState(int32_t seed) {
    // Never all zero: each word is the previous one times an odd constant plus 1.
    s_[0] = static_cast<uint32_t>(seed);
    for (int32_t i = 1; i < 4; ++i) s_[i] = s_[i - 1] * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

uint32_t Random::Below(uint32_t bound) {
    // Accept only draws below the largest multiple of bound that fits in 32 bits.
    uint32_t reject = (0u - bound) % bound;  // 2^32 mod bound
    uint32_t v;
    do v = NextUInt();
    while (v < reject);
    return v % bound;
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) {
    float t = Value();
    // Two products instead of min + (max - min) * t: exact at both ends and no overflow for wide ranges.
    float r = min * (1.0f - t) + max * t;
    return Mathf::Clamp(r, Mathf::Min(min, max), Mathf::Max(min, max));
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (min == max) return min;
    int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    auto offset = static_cast<int64_t>(Below(static_cast<uint32_t>(span < 0 ? -span : span)));
    return static_cast<int32_t>(span < 0 ? min - offset : min + offset);
}

Vector2 Random::InsideUnitCircle() {
    // Polar form: a fixed two draws per point; sqrt makes the area density uniform.
    float r = std::sqrt(Value());
    float a = Value() * 2.0f * Mathf::PI;
    return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::OnUnitSphere() {
    // Archimedes: z uniform in [-1, 1] with a uniform azimuth is uniform on the sphere.
    float z = Range(-1.0f, 1.0f);
    float a = Value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::InsideUnitSphere() {
    Vector3 d = OnUnitSphere();
    return d * std::cbrt(Value());
}

}  // namespace Engine
