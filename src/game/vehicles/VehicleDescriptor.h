#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "game/vehicles/VehicleModule.h"

namespace Game::Scripts::Vehicles {

// A vehicle's modules (price, rent, preview, overtake...). An authoring API: nothing in the game calls it at run
// time. Module types are checked at compile time, so a type that is no module does not build.
class VehicleDescriptor : public Engine::ScriptableObject {
public:
    static constexpr const char* ModulesPropName = "m_modules";

    const std::string& Id() const { return m_id; }
    int32_t IdHash() const { return m_idHash; }

    bool HasModule(const VehicleModule* module) const {
        return module && std::any_of(m_modules.begin(), m_modules.end(), [&](const auto& m) { return m.get() == module; });
    }

    // The first module of exactly type T, or null.
    template <class T>
    T* GetModuleExact() const {
        static_assert(std::is_base_of_v<VehicleModule, T>, "not a vehicle module type");
        for (const auto& m : m_modules)
            if (typeid(*m) == typeid(T)) return static_cast<T*>(m.get());
        return nullptr;
    }
    template <class T>
    bool TryGetModuleExact(T*& module) const {
        module = GetModuleExact<T>();
        return module != nullptr;
    }

    // The first module of type T or derived from it, or null.
    template <class T>
    T* GetModule() const {
        static_assert(std::is_base_of_v<VehicleModule, T>, "not a vehicle module type");
        for (const auto& m : m_modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetModule(T*& module) const {
        module = GetModule<T>();
        return module != nullptr;
    }
    // Appends every module of type T (or derived) to the list; the count added, 0 without a list.
    template <class T>
    int32_t GetModules(std::vector<T*>* modules) const {
        if (!modules) return 0;
        int32_t added = 0;
        for (const auto& m : m_modules)
            if (auto* t = dynamic_cast<T*>(m.get())) {
                modules->push_back(t);
                ++added;
            }
        return added;
    }

    // False with the existing module when T allows one per descriptor and one exists; otherwise a new module
    // named after its type, initialized and checked.
    template <class T>
    bool AddModule(T*& module) {
        static_assert(std::is_base_of_v<VehicleModule, T>, "not a vehicle module type");
        if constexpr (requires { T::kDisallowMultiple; }) {
            if (T::kDisallowMultiple) {
                if (T* existing = GetModuleExact<T>()) {
                    module = existing;
                    return false;
                }
            }
        }
        auto created = std::make_unique<T>();
        created->SetName(T::kTypeName);
        module = created.get();
        m_modules.push_back(std::move(created));
        module->PreInitialize();
        module->Initialize(*this);
        module->CheckValidity();
        return true;
    }

    // Removes and destroys the module; false when it is not listed.
    bool RemoveModule(const VehicleModule* module);
    template <class T>
    bool RemoveModule() {
        return RemoveModule(GetModule<T>());
    }

    const std::vector<std::unique_ptr<VehicleModule>>& Modules() const { return m_modules; }

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
        v("m_idHash", m_idHash);
    }

    std::string m_id;  // editor
    // PENDING(ModuleAssets): modules are made by code (AddModule); the data-asset form carries none yet.
    std::vector<std::unique_ptr<VehicleModule>> m_modules;
    int32_t m_idHash = 0;  // nothing computes it
};

}  // namespace Game::Scripts::Vehicles
