/*
 * Evaluates a curve through keyframes, using cubic Hermite segments between neighbours and a wrap
 * mode on either side. The code relies on keys_ having finite, strictly increasing times: the
 * constructor and SetKeys get this from Sorted, while AddKey and MoveKey refuse keys that would
 * break it. Evaluate first brings the time into the key range, then finds the segment by binary
 * search.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

std::vector<Keyframe> Sorted(std::vector<Keyframe> keys) {
    // Must come before the sort, as a NaN time has no valid order.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (const Keyframe& k : keys) {
        // The stable sort keeps equal times in input order, so the last one given wins: times 1
        // (A), 0, 1 (B) become 0, 1 (B).
        if (!out.empty() && out.back().time == k.time)
            out.back() = k;
        else
            out.push_back(k);
    }
    return out;
}

float Wrap(WrapMode mode, float time, float start, float span) {
    switch (mode) {
        // The helpers work from zero, so the start is taken off and added back: with start 1, time
        // 3.5 goes in as 2.5.
        case WrapMode::Loop: return start + Mathf::Repeat(time - start, span);
        case WrapMode::PingPong: return start + Mathf::PingPong(time - start, span);
        case WrapMode::Clamp: break;
    }
    return Mathf::Clamp(time, start, start + span);
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    // Tangents are slopes per unit of time; multiplying by dt fits them to t, which runs from 0 to
    // 1. Since key times differ, dt is never zero.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite tangent makes a step: the left key's value holds until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * k0.value + (t3 - 2.0f * t2 + t) * m0 + (-2.0f * t3 + 3.0f * t2) * k1.value +
           (t3 - t2) * m1;
}

AnimationCurve TwoKeys(float timeStart, float valueStart, float timeEnd, float valueEnd, float tangent) {
    return AnimationCurve({Keyframe(timeStart, valueStart, tangent, tangent), Keyframe(timeEnd, valueEnd, tangent, tangent)});
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(Sorted(std::move(keys))) {}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    // With both tangents equal to the slope the cubic becomes a straight line: from (0, 0) to (2,
    // 10) the tangent is 5. Equal times would divide by zero, and Sorted then leaves just the end
    // key.
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, span != 0.0f ? (valueEnd - valueStart) / span : 0.0f);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, 0.0f);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return TwoKeys(timeStart, value, timeEnd, value, 0.0f);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (keys_.size() == 1) return first.value;
    float span = last.time - first.time;
    if (time < first.time)
        time = Wrap(preWrapMode_, time, first.time, span);
    else if (time > last.time)
        time = Wrap(postWrapMode_, time, first.time, span);
    // Wrapping an infinite time can give NaN, which would slip past both range checks and make the
    // search return end().
    if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    // Finds the first key later than time. The checks above ensure that it exists and has a key
    // before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) { keys_ = Sorted(std::move(keys)); }

int32_t AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    // Unlike Sorted, an existing key at this time is kept and the new one refused.
    if (at != keys_.end() && at->time == key.time) return -1;
    auto inserted = keys_.insert(at, key);
    return static_cast<int32_t>(inserted - keys_.begin());
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
    if (index < 0 || index >= Length() || !std::isfinite(key.time)) return -1;
    // Checked before the erase, so a refused move leaves the curve as it was. The index may
    // change: with times 0, 1, 2, moving key 0 to 1.5 returns 1.
    for (int32_t i = 0; i < Length(); ++i)
        if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int32_t index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
