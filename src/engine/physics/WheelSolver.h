#pragma once
// Engine-internal: the tyre and spin model of WheelCollider, free of the world.
#include "engine/physics/WheelFrictionCurve.h"

namespace Engine::detail {

struct WheelSpin {
    float inertia = 1.0f;  // kg m^2
    float radius = 0.5f;
    float motorTorque = 0.0f;  // N m, signed
    float brakeTorque = 0.0f;  // N m, >= 0
};

// The ground under a wheel for one step: the suspension's load and the contact's speed over the ground along
// the wheel's forward and side axes.
struct WheelGround {
    float normalLoad = 0.0f;  // N
    float sprungMass = 0.0f;  // kg the wheel carries (normal load / gravity)
    float forwardSpeed = 0.0f;
    float sideSpeed = 0.0f;
};

// Tyre force on the vehicle at the contact, along the wheel's forward and side axes.
struct WheelForce {
    float forward = 0.0f;
    float side = 0.0f;
};

// The spin after braking for h seconds: the brake opposes the spin and stops it, never turning it back.
float BrakeSpin(float omega, float brakeTorque, float inertia, float h);

// Scales both forces down to the ellipse with the given half-axes when they lie outside it.
WheelForce CombineFriction(WheelForce f, float forwardMax, float sideMax);

// Advances the spin omega (rad/s) over dt in substeps and returns the mean tyre force over the step; no ground
// (null) spins the wheel freely. The sideways force is the curve's at the step's sideways slip times the load.
WheelForce SolveWheel(float& omega, const WheelSpin& spin, const WheelGround* ground, const WheelFrictionCurve& forward,
                      const WheelFrictionCurve& sideways, float dt, int substeps);

}  // namespace Engine::detail
