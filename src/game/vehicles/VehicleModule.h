#pragma once
#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Vehicles {

class VehicleDescriptor;

// A sub-asset of a VehicleDescriptor. A module type names itself in `static constexpr const char* kTypeName`
// and may forbid a second instance per descriptor with `static constexpr bool kDisallowMultiple = true`.
class VehicleModule : public Engine::ScriptableObject {
public:
    bool m_enabled = true;  // editor

    bool Enabled() const { return m_enabled; }
    VehicleDescriptor* Descriptor() const { return m_descriptor; }

    virtual void PreInitialize() {}
    virtual bool CheckValidity() = 0;
    // Links the module to its descriptor; throws std::logic_error when the descriptor does not list it.
    void Initialize(VehicleDescriptor& descriptor);

protected:
    // Where a module keeps references to sibling modules, it takes them here from the descriptor.
    virtual void LinkModules(VehicleDescriptor& /*descriptor*/) {}

private:
    VehicleDescriptor* m_descriptor = nullptr;
};

}  // namespace Game::Scripts::Vehicles
