#pragma once
#include "tavro/core/gui/ServiceFade.h"

namespace Tavro::Linker {

// The fade screen as a template may carry it.
class ServiceFade final : public Tavro::ServiceFade {};

}  // namespace Tavro::Linker
