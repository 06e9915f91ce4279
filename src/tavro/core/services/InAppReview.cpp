/*
 * Sends the player to the store page and lets the caller carry on without waiting for a result.
 * The callback runs inside Launch, so it tells only that the page was asked for, not that a rating
 * was given.
 */
#include "tavro/core/services/InAppReview.h"

#include <string>

#include "engine/core/Browser.h"
#include "tavro/core/ConstSettings.h"
#include "tavro/core/Utils.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::Services {

void InAppReview::Launch(Engine::Action<> callback) {
    OpenBrowser();
    if (callback) callback();
}

void InAppReview::OpenBrowser() {
    const std::string url = ConstSettings::GetApplicationMarketURL();
    if (Utils::isEditor()) {
        Utility::TavroDebugExtensions::Warning(Utility::TavroDebug::SceneLoader, "Open URL: " + url);
        return;
    }
    if (url.size() > 1) Engine::Browser::OpenURL(url);
}

}  // namespace Tavro::Services
