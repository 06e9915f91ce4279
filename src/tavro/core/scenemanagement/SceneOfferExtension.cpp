/*
 * Resumes a scene switch after an offer, either inside the running transition or as a new switch
 * to the scene the registry kept as suspended.
 */
#include "tavro/core/scenemanagement/SceneOfferExtension.h"

#include <string>

#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

void SceneOfferExtension::CompleteOffer(ISceneOffer& offer) {
    // Asked first, so that a new switch is not started while a transition is still running.
    if (SceneLoaderHooks::IsLoadingLevel()) {
        SceneLoaderHooks::CompleteOffer(offer);
        return;
    }
    const std::string suspended = SceneOfferRegistry::GetSuspendedSceneName().value_or("");
    Utility::TavroDebugExtensions::Log(Utility::TavroDebug::SceneLoader,
                                       "Complete Offer and continue load: " + suspended);
    SceneLoaderHooks::SwitchToScene(suspended, -1.0f);
}

}  // namespace Tavro::SceneManagement
