/*
 * Computes a tyre's force per load from the size of the slip, then restores the slip's sign, and
 * gives the bound on that force.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= 0.0f) {
        value = 0.0f;
    } else if (extremumSlip > 0.0f && s < extremumSlip) {
        float u = s / extremumSlip;
        // With the defaults, slip 0.2 gives u = 0.5 and 0.75; the slope is zero at u = 1, where
        // the next piece also starts flat.
        value = extremumValue * u * (2.0f - u);
    } else if (asymptoteSlip > extremumSlip && s < asymptoteSlip) {
        float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        value = asymptoteSlip > extremumSlip ? asymptoteValue : extremumValue;
    }
    return std::copysign(value * stiffness, slip);
}

float WheelFrictionCurve::Peak() const {
    float peak = std::fabs(extremumValue);
    if (asymptoteSlip > extremumSlip) peak = std::max(peak, std::fabs(asymptoteValue));
    return peak * std::fabs(stiffness);
}

}  // namespace Engine
