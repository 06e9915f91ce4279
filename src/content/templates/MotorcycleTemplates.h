#pragma once
#include <span>

namespace Content {

// The layer of the bikes' pass triggers ("pass trigger"): the traffic keeps new cars out of it.
inline constexpr int kPassTriggerLayer = 10;

// Every bike's wheels and wheel base; the models are built to them.
inline constexpr float kMotorcycleWheelRadius = 0.31f;  // m
inline constexpr float kMotorcycleWheelBase = 1.42f;    // m

// The garage's motorcycles in garage order, rising in power: each is a template and a VehicleConfigBase data
// asset of the same name.
std::span<const char* const> MotorcycleNames();

}  // namespace Content
