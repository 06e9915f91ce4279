/*
 * Registers a start-up method for the stage before the first scene loads; the method changes
 * nothing, in the editor or outside it.
 */
#include "tavro/core/services/InAppUpdate.h"

#include "engine/core/Startup.h"
#include "tavro/core/Utils.h"

namespace Tavro::Services {
namespace {
const Engine::StartupRegistration s_registration(Engine::StartupStage::BeforeSceneLoad, "InAppUpdate.Init",
                                                 &InAppUpdate::Init);
}  // namespace

void InAppUpdate::Init() {
    if (Utils::isEditor()) return;
}

}  // namespace Tavro::Services
