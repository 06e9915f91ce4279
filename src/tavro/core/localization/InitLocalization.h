#pragma once

namespace Tavro::Localization {

// Installs the resources storage after the first scene has loaded, unless bundle storage is enabled (the
// bundle storage installs itself then).
class InitLocalization {
public:
    // Start-up method, behind the start-up guard.
    static void Init();
};

}  // namespace Tavro::Localization
