#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tavro/core/remoteconfig/RemoteConfig.h"

namespace Tavro::Services {

// Remote-configuration services by type name, made through a parameterless factory: what the facade resolves
// its service's fixed type name with. Filled by static registration; main thread afterwards.
class ServiceFactories {
public:
    using Factory = std::function<std::shared_ptr<RemoteConfig::IService>()>;

    // Replaces a factory of the same name and returns it (empty when there was none).
    static Factory Register(std::string typeName, Factory factory);
    static void Unregister(std::string_view typeName);
    // Throws std::runtime_error when no factory has that name or the factory makes nothing.
    static std::shared_ptr<RemoteConfig::IService> Create(std::string_view typeName);
};

// Registers a service during static initialisation.
struct ServiceRegistration {
    ServiceRegistration(std::string typeName, ServiceFactories::Factory factory) {
        ServiceFactories::Register(std::move(typeName), std::move(factory));
    }
};

}  // namespace Tavro::Services
