#include "engine/platform/NativeBridge.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>>& Plugins() {
    static std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>> plugins;
    return plugins;
}
}  // namespace

void NativeBridge::CallStatic(const std::string& className, std::string_view method,
                              std::shared_ptr<NativeProxy> listener) {
    auto it = Plugins().find(className);
    if (it == Plugins().end()) throw NativeError("Native class missing: " + className);
    // A plug-in that unregisters itself during the call stays alive until it returns.
    std::shared_ptr<NativePlugin> plugin = it->second;
    plugin->CallStatic(method, std::move(listener));
}

void NativeBridge::Register(const std::string& className, std::shared_ptr<NativePlugin> plugin) {
    if (plugin)
        Plugins()[className] = std::move(plugin);
    else
        Plugins().erase(className);
}

bool NativeBridge::HasClass(const std::string& className) { return Plugins().contains(className); }

void NativeBridge::ResetForTests() { Plugins().clear(); }

}  // namespace Engine
