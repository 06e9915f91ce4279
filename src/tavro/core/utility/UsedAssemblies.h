#pragma once
#include <string_view>
#include <vector>

#include "tavro/core/utility/RuntimeType.h"

namespace Tavro::Utility {

// Names of the code modules the framework looks types up in (modules are filled through TypeRegistry).
class UsedAssemblies {
public:
    UsedAssemblies() = delete;

    static constexpr std::string_view custom = "Game";
    static constexpr std::string_view custom_editor = "Game-Editor";
    static constexpr std::string_view tavro_ads_editor = "Tavro.ADS-Editor";
    static constexpr std::string_view asset_bundles = "Tavro.AssetBundles";
    static constexpr std::string_view asset_bundles_editor = "Tavro.AssetBundles-Editor";
    static constexpr std::string_view video = "Tavro.VideoModule";

    // Every type of the module; empty when there is no such module.
    static std::vector<const RuntimeType*> TryGetTypes(std::string_view assembly_name);
    // The type of that full name in the module, or null.
    static const RuntimeType* TryGetType(std::string_view assembly_name, std::string_view type_name);
};

}  // namespace Tavro::Utility
