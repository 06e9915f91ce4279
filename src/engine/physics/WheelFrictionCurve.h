#pragma once

namespace Engine {

// A tyre's force per unit of normal load as a function of slip (m/s): rises smoothly from 0 to the extremum,
// eases to the asymptote, then stays there. Odd in the slip; everything is scaled by the stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
    // The largest |Evaluate| over all slips.
    float Peak() const;
};

}  // namespace Engine
