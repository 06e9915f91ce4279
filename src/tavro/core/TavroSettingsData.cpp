#include "tavro/core/TavroSettingsData.h"

#include <limits>

#include "engine/core/Platform.h"

namespace Tavro {

namespace {

// The version text's digits joined and read as one number; 1 when there are none or they do not fit.
uint32_t ApplicationVersionNumber() {
    uint64_t number = 0;
    bool any = false;
    for (char c : Engine::Platform::Version()) {
        if (c < '0' || c > '9') continue;
        any = true;
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (number > std::numeric_limits<uint32_t>::max()) return 1;
    }
    return any ? static_cast<uint32_t>(number) : 1;
}

}  // namespace

uint32_t TavroSettingsData::global_assets_version() const {
    if (custom_global_assets_version == kNoVersion) return 1;
    if (custom_global_assets_version == 0) return ApplicationVersionNumber();
    return custom_global_assets_version;
}

std::string TavroSettingsData::global_assets_version_folder() const {
    if (custom_global_assets_version == kNoVersion) return {};
    return std::to_string(global_assets_version());
}

}  // namespace Tavro
