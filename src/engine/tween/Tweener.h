#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace Engine {

template <class T>
void TweenerSetFrom(TweenId id, T value);
void TweenerSetRelative(TweenId id, bool relative);

// A handle to a tween of one value of type T (float, int32_t or Color).
template <class T>
class Tweener : public TweenOptions<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(TweenId id) : TweenOptions<Tweener<T>>(id) {}

    // Starts from value instead of the getter's value; written when the tween starts (after its delay).
    Tweener From(T value) {
        TweenerSetFrom<T>(this->Id(), value);
        return *this;
    }
    // The end value is an offset from the start value.
    Tweener SetRelative(bool relative = true) {
        TweenerSetRelative(this->Id(), relative);
        return *this;
    }
};

extern template void TweenerSetFrom<float>(TweenId, float);
extern template void TweenerSetFrom<int32_t>(TweenId, int32_t);
extern template void TweenerSetFrom<Color>(TweenId, Color);

}  // namespace Engine
