/*
 * Keeps one process-wide table from class name to plug-in and forwards static calls to the entry
 * found there. Both forwarding overloads go through the same lookup, which turns an unknown name
 * into a NativeError, so a caller can catch a missing class and a missing method alike. The table
 * has no lock, so registrations and calls must stay on one thread.
 */
#include "engine/platform/NativeBridge.h"

#include <map>

namespace Engine {
namespace {
// Built on first use, so a registration made while other static objects are being initialised
// still finds a constructed map.
std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>>& Plugins() {
    static std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>> plugins;
    return plugins;
}

std::shared_ptr<NativePlugin> Find(const std::string& className) {
    auto it = Plugins().find(className);
    if (it == Plugins().end()) throw NativeError("Native class missing: " + className);
    // A plug-in that unregisters itself during the call stays alive until it returns.
    return it->second;
}
}  // namespace

void NativePlugin::CallStatic(std::string_view method, std::span<const int64_t> /*args*/) {
    throw NativeError("Native method missing: " + std::string(method));
}

void NativeBridge::CallStatic(const std::string& className, std::string_view method,
                              std::shared_ptr<NativeProxy> listener) {
    Find(className)->CallStatic(method, std::move(listener));
}

void NativeBridge::CallStatic(const std::string& className, std::string_view method,
                              std::span<const int64_t> args) {
    Find(className)->CallStatic(method, args);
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
