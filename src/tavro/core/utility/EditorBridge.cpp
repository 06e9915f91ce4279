/*
 * Forwards the out-of-line editor queries to Engine::Platform at each call and caches nothing, so
 * the answers follow the engine's state.
 */
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro::Utility {

bool EditorBridge::isEditor() { return Engine::Platform::IsEditor(); }

Engine::RuntimePlatform EditorBridge::GetTargetPlatform() { return Engine::Platform::Current(); }

std::string EditorBridge::GetApplicationBundle(Engine::RuntimePlatform /*platform*/) {
    return Engine::Platform::ApplicationId();
}

}  // namespace Tavro::Utility
