#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

// A curve key: value at time, with the slopes arriving (in) and leaving (out). An infinite slope on
// either side of a segment makes it a step that holds the earlier key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

// How a curve continues before its first key and after its last.
enum class WrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };

// Cubic Hermite curve through keys kept sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys sharing a time the last one given is kept, and keys whose time is
    // not finite are dropped. The same holds for SetKeys and the factories below.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: an S from start to end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 without keys; NaN for a NaN time (or an infinite one under Loop or PingPong).
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int32_t Length() const { return static_cast<int32_t>(keys_.size()); }
    // The index of the new key, or -1 when a key already has that time or the time is not finite (the
    // curve is unchanged).
    int32_t AddKey(const Keyframe& key);
    int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key index and returns its new index after re-sorting; -1 for an index out of range or
    // a time that is taken by another key or not finite (the curve is unchanged).
    int32_t MoveKey(int32_t index, const Keyframe& key);
    // Out-of-range indices are ignored.
    void RemoveKey(int32_t index);

    WrapMode PreWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode PostWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

    // As a data-asset field; the keys read are sorted and cleaned like SetKeys.
    template <class V>
    void Fields(V& v) {
        v("keys", keys_);
        v("preWrapMode", preWrapMode_);
        v("postWrapMode", postWrapMode_);
    }
    void OnAfterDeserialize() { SetKeys(std::move(keys_)); }

private:
    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::Clamp;
    WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace Engine
