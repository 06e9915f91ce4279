/*
 * Registers the offer type during static initialization, through a constant that no other code
 * names.
 */
#include "game/customsettings/SleeplessSceneOffer.h"

#include "tavro/core/scenemanagement/InitializeSceneOfferAttribute.h"

namespace Tavro::SceneManagement {

namespace {
const SceneOfferRegistration<SleeplessSceneOffer> registration;
}

}  // namespace Tavro::SceneManagement
