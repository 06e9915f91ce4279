#pragma once
#include "tavro/core/gui/ServiceMessage.h"

namespace Tavro::Linker {

// The service message as a template may carry it.
class ServiceMessage final : public Tavro::ServiceMessage {};

}  // namespace Tavro::Linker
