#pragma once
#include <span>

namespace Content {

// The layer of the bikes' pass triggers ("pass trigger"): the traffic keeps new cars out of it.
inline constexpr int kPassTriggerLayer = 10;

// The garage's motorcycles in garage order, rising in power: each is a template and a VehicleConfigBase data
// asset of the same name.
std::span<const char* const> MotorcycleNames();

}  // namespace Content
