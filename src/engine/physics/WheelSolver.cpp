/*
 * Advances one wheel's spin through equal substeps and returns the mean tyre force. Each substep
 * takes the forward slip from the current spin, limits forward and side force together, then
 * applies motor torque and tyre reaction before the brake. The spin persists in the caller's
 * omega, while the contact's speed changes only in a local copy.
 */
#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace Engine::detail {

float BrakeSpin(float omega, float brakeTorque, float inertia, float h) {
    float drop = std::max(brakeTorque, 0.0f) / inertia * h;
    // The brake stops the wheel but can't reverse it: torque 100, inertia 2.5 and h 0.002 give a
    // drop of 0.08, so 0.05 rad/s becomes 0.
    if (std::fabs(omega) <= drop) return 0.0f;
    return omega - std::copysign(drop, omega);
}

WheelForce CombineFriction(WheelForce f, float forwardMax, float sideMax) {
    float x = forwardMax > 0.0f ? f.forward / forwardMax : 0.0f;
    float y = sideMax > 0.0f ? f.side / sideMax : 0.0f;
    if (!(forwardMax > 0.0f)) f.forward = 0.0f;
    if (!(sideMax > 0.0f)) f.side = 0.0f;
    float r = x * x + y * y;
    if (r > 1.0f) {
        // Forces at both limits give r = 2, so each is scaled by about 0.707, which keeps their
        // direction.
        float k = 1.0f / std::sqrt(r);
        f.forward *= k;
        f.side *= k;
    }
    return f;
}

WheelForce SolveWheel(float& omega, const WheelSpin& spin, const WheelGround* ground, const WheelFrictionCurve& forward,
                      const WheelFrictionCurve& sideways, float dt, int substeps) {
    ENGINE_ASSERT(spin.inertia > 0.0f && substeps > 0, "a wheel needs an inertia and at least one substep");
    if (!(spin.inertia > 0.0f) || substeps < 1 || !(dt > 0.0f)) return {};
    float h = dt / static_cast<float>(substeps);
    bool loaded = ground && ground->normalLoad > 0.0f;
    float load = loaded ? ground->normalLoad : 0.0f;
    float forwardMax = forward.Peak() * load;
    float sideMax = sideways.Peak() * load;
    // The contact's forward speed follows the tyre force over the mass the wheel carries, so the spin settles
    // within the step instead of overshooting it.
    float vx = ground ? ground->forwardSpeed : 0.0f;
    float vy = ground ? ground->sideSpeed : 0.0f;
    float carried = loaded ? ground->sprungMass : 0.0f;
    // The side speed stays fixed through the substeps, so one evaluation serves them all; the
    // minus sign opposes the slide.
    float side = loaded ? -sideways.Evaluate(vy) * load : 0.0f;
    WheelForce sum;
    for (int i = 0; i < substeps; ++i) {
        WheelForce f;
        if (loaded) {
            f.forward = forward.Evaluate(omega * spin.radius - vx) * load;
            f.side = side;
            f = CombineFriction(f, forwardMax, sideMax);
        }
        omega += (spin.motorTorque - f.forward * spin.radius) / spin.inertia * h;
        omega = BrakeSpin(omega, spin.brakeTorque, spin.inertia, h);
        if (carried > 0.0f) vx += f.forward / carried * h;
        sum.forward += f.forward;
        sum.side += f.side;
    }
    // Dividing by the count makes the result times dt equal the summed substep impulses.
    sum.forward /= static_cast<float>(substeps);
    sum.side /= static_cast<float>(substeps);
    return sum;
}

}  // namespace Engine::detail
