/*
 * Maps type names to factories and builds a service on request. Register and Unregister edit the
 * same table that Create reads, so a name must be registered before RemoteConfig first asks for
 * it.
 */
#include "tavro/core/remoteconfig/ServiceFactories.h"

#include <map>
#include <stdexcept>

namespace Tavro::Services {
namespace {
std::map<std::string, ServiceFactories::Factory, std::less<>>& Table() {
    // Built on first use, so registrations from other files' static initialisers find it ready.
    // std::less<> permits lookups by string_view without making a string.
    static std::map<std::string, ServiceFactories::Factory, std::less<>> table;
    return table;
}
}  // namespace

ServiceFactories::Factory ServiceFactories::Register(std::string typeName, Factory factory) {
    // Creates an empty slot for a new name, which is what the exchange then returns.
    Factory& slot = Table()[std::move(typeName)];
    return std::exchange(slot, std::move(factory));
}

void ServiceFactories::Unregister(std::string_view typeName) {
    auto it = Table().find(typeName);
    if (it != Table().end()) Table().erase(it);
}

std::shared_ptr<RemoteConfig::IService> ServiceFactories::Create(std::string_view typeName) {
    auto it = Table().find(typeName);
    // A name registered with an empty function counts as missing.
    if (it == Table().end() || !it->second)
        throw std::runtime_error("Could not load type '" + std::string(typeName) + "'.");
    std::shared_ptr<RemoteConfig::IService> made = it->second();
    if (!made) throw std::runtime_error("The type '" + std::string(typeName) + "' made no service.");
    return made;
}

}  // namespace Tavro::Services
