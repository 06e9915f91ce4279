/*
 * Hooks a step into engine start-up that instantiates the boot template and keeps the instance
 * across scene loads. A missing template is logged and start-up goes on without it.
 */
#include "game/boot/Bootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Startup.h"
#include "engine/io/Log.h"

namespace Marwendi {
namespace {
// Constructing this constant is what registers Execute.
const Engine::StartupRegistration s_registration(Engine::StartupStage::BeforeSceneLoad, "Bootstrapper.Execute",
                                                 &Bootstrapper::Execute);
}

void Bootstrapper::Execute() {
    const Engine::Template* tpl = Engine::Resources::LoadTemplate(TemplateName);
    if (!tpl) {
        Engine::Log::Error(std::string("Bootstrapper: the boot template \"") + TemplateName + "\" is missing.");
        return;
    }
    Engine::GameObject* instance = tpl->Instantiate();
    if (!instance) return;
    Engine::Object::DontDestroyOnLoad(instance);
    instance->SetName(InstanceName);
}

}  // namespace Marwendi
