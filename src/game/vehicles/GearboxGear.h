/*
 * Holds a gear's ratio and the engine speeds for shifting down and up, with a visitor that exposes
 * them by name.
 */
#pragma once

namespace Game::Scripts::Vehicles {

// One entry of a vehicle's gear table.
class GearboxGear {
public:
    GearboxGear() = default;
    GearboxGear(float ratio, float downShiftRPM, float upShiftRPM)
        : m_ratio(ratio), m_downShiftRPM(downShiftRPM), m_upShiftRPM(upShiftRPM) {}

    float ratio() const { return m_ratio; }
    float downShiftRPM() const { return m_downShiftRPM; }
    float upShiftRPM() const { return m_upShiftRPM; }

    // Hands the visitor each field as a modifiable reference, so a visitor can read or write it
    // under the given name.
    template <class V>
    void Fields(V& v) {
        v("m_ratio", m_ratio);
        v("m_downShiftRPM", m_downShiftRPM);
        v("m_upShiftRPM", m_upShiftRPM);
    }

    float m_ratio = 0.0f;
    float m_downShiftRPM = 1000.0f;
    float m_upShiftRPM = 7000.0f;
};

}  // namespace Game::Scripts::Vehicles
