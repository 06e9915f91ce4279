/*
 * Deprecated final subclass of the core SmartAspectRatio without members of its own.
 */
#pragma once
#include "tavro/core/screen/SmartAspectRatio.h"

namespace Tavro::Linker {

class [[deprecated("Deprecated")]] SmartAspectRatio final : public Tavro::SmartAspectRatio {};

}  // namespace Tavro::Linker
