#pragma once
#include "tavro/core/TavroSettingsData.h"

namespace Tavro::Linker {

// The concrete type of the project's settings asset.
class ProjectSettingsContainer final : public TavroSettingsData {};

}  // namespace Tavro::Linker
