/*
 * Resolves custom_global_assets_version to a number and a folder name; a custom version of 7 gives
 * 7 and "7".
 */
#include "tavro/core/TavroSettingsData.h"

#include "tavro/core/ConstSettings.h"

namespace Tavro {

uint32_t TavroSettingsData::global_assets_version() const {
    if (custom_global_assets_version == kNoVersion) return 1;
    if (custom_global_assets_version == 0) return ConstSettings::GetVersionNumber();
    return custom_global_assets_version;
}

std::string TavroSettingsData::global_assets_version_folder() const {
    // Tested here as well, because global_assets_version() maps kNoVersion to 1 and would produce
    // a folder "1".
    if (custom_global_assets_version == kNoVersion) return {};
    return std::to_string(global_assets_version());
}

}  // namespace Tavro
