#pragma once
#include <span>

namespace Content {

// The garage's motorcycles in garage order, rising in power: each is a template and a VehicleConfigBase data
// asset of the same name.
std::span<const char* const> MotorcycleNames();

}  // namespace Content
