#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "tavro/core/scenemanagement/ILoadable.h"

namespace Tavro::Services {

// Typed access to remote-configuration values without depending on the service that supplies them. On a mobile
// platform the service is made on first use from the factory registered under kServiceTypeName; elsewhere, or
// when that fails, a placeholder that knows no keys and is always up to date serves. Main thread only.
class RemoteConfig {
public:
    // Names to JSON values; numbers are 64-bit integers or doubles. Handed out shared and read-only, never
    // copied: a value can be a large document.
    using Dictionary = nlohmann::ordered_json::object_t;
    using DictionaryPtr = std::shared_ptr<const Dictionary>;

    // A remote-configuration service; also a loadable task that a scene switch can wait for.
    class IService : public ILoadable {
    public:

        // Called once on the main thread when the service has finished updating.
        virtual void AddOnUpdated(Engine::Action<> handler) = 0;
        virtual void RemoveOnUpdated(const Engine::Action<>& handler) = 0;
        virtual std::string GetString(const std::string& key) = 0;
        virtual int32_t GetInt(const std::string& key) = 0;
        virtual bool GetBool(const std::string& key) = 0;
        // Null for none.
        virtual DictionaryPtr GetDictionary(const std::string& key) = 0;
    };

    // The placeholder: every read fails with a key-not-found error (std::out_of_range naming the key).
    class InvalidService final : public IService {
    public:
        void AddOnUpdated(Engine::Action<> /*handler*/) override {}
        void RemoveOnUpdated(const Engine::Action<>& /*handler*/) override {}
        std::string GetString(const std::string& key) override;
        int32_t GetInt(const std::string& key) override;
        bool GetBool(const std::string& key) override;
        DictionaryPtr GetDictionary(const std::string& key) override;
        std::string identifier() const override { return "RemoteConfig update"; }
        bool isDone() const override { return true; }
        float progress() const override { return 1.0f; }
        std::string GetProgressBytesString() const override { return {}; }
        Engine::Routine GetEnumerator() override { return {}; }
        void Dispose() override {}
    };

    static constexpr std::string_view kServiceTypeName =
        "Tavro.FirebaseServices.ConfigService, Tavro.FirebaseServices";

    // A service exists and is done; never creates the service.
    static bool IsUpdated();
    // Calls back once on the main thread: at once when the service is done, else when it finishes.
    static void Update(Engine::Action<> callback);
    // Hands the service to the scene loader as a loadable task, so that the next transition waits for it.
    static void UpdateWhileSceneLoading();

    // The service's answer, returned unchanged; when asking fails, defaultValue, or the failure is passed on
    // with throwOnNotFound.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "",
                                 bool throwOnNotFound = false);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0, bool throwOnNotFound = false);
    static bool GetBool(const std::string& key, bool defaultValue = false, bool throwOnNotFound = false);
    static DictionaryPtr GetDictionary(const std::string& key, DictionaryPtr defaultValue = nullptr,
                                       bool throwOnNotFound = false);

    // Made on first need and kept for the run; a failed creation is logged and never retried.
    static IService& GetService();

    // Test hook: forgets the service.
    static void ResetForTests();

private:
    static inline std::shared_ptr<IService> service;
};

}  // namespace Tavro::Services
