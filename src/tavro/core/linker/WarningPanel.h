#pragma once
#include "tavro/core/gui/WarningPanel.h"

namespace Tavro::Linker {

// The warning panel as a template may carry it.
class WarningPanel final : public Tavro::WarningPanel {};

}  // namespace Tavro::Linker
