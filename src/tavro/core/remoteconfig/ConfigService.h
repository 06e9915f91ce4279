#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routines/Routine.h"
#include "tavro/core/remoteconfig/RemoteConfig.h"

namespace Tavro::Services {

// PENDING(RemoteConfigBackend): stand-in for the online remote-configuration service until its back end lands. It reads its values, a JSON
// object, from "remote_config.json" in the persistent-data folder on a worker thread (a missing file gives no
// values; one that cannot be read, is not JSON or nests deeper than the JSON readers' limit is logged and gives
// none) and is then done. Getters look values up in place and never copy them. OnUpdated handlers run once each
// on the main thread through the main-thread queue, also when they are added while the worker finishes. A
// routine waiting on it resumes once it is done.
class ConfigService final : public RemoteConfig::IService, public Engine::YieldInstruction {
public:
    static constexpr std::string_view kDocumentName = "remote_config.json";

    // Runs on the worker thread and returns the values; a failure leaves the service without values.
    using Fetch = std::function<nlohmann::ordered_json()>;

    ConfigService();
    explicit ConfigService(Fetch fetch);
    // Waits for the worker.
    ~ConfigService() override;
    ConfigService(const ConfigService&) = delete;
    ConfigService& operator=(const ConfigService&) = delete;

    void AddOnUpdated(Engine::Action<> handler) override;
    void RemoveOnUpdated(const Engine::Action<>& handler) override;
    // A key it does not hold reads as "", 0, false or no dictionary. A value of another kind that does not
    // convert throws std::invalid_argument; an integer beyond 32 bits throws std::out_of_range.
    std::string GetString(const std::string& key) override;
    int32_t GetInt(const std::string& key) override;
    bool GetBool(const std::string& key) override;
    // An object (shared with the service), or a text holding one; anything else gives none.
    RemoteConfig::DictionaryPtr GetDictionary(const std::string& key) override;

    std::string identifier() const override { return "Remote Config update"; }
    bool isDone() const override { return shared->is_done.load(); }
    float progress() const override { return isDone() ? 1.0f : 0.0f; }
    std::string GetProgressBytesString() const override { return {}; }
    // Waits until the service is done.
    Engine::Routine GetEnumerator() override;
    void Dispose() override {}

    bool KeepWaiting() override { return !isDone(); }

private:
    // What the worker and the queued handlers share with the service.
    struct Shared {
        std::mutex lock;
        // Replaced once by the worker, never changed: readers keep it while they look into it.
        std::shared_ptr<const nlohmann::ordered_json> values =
            std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object());  // guarded by lock
        std::vector<Engine::Action<>> on_updated;                          // guarded by lock
        std::atomic<bool> is_done{false};                                  // set under lock
    };

    static void Run(const std::shared_ptr<Shared>& state, const Fetch& fetch);
    // The value in place (sharing the document), or null when the key is not held.
    std::shared_ptr<const nlohmann::ordered_json> Value(const std::string& key) const;

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread worker;  // last: starts once the rest is built
};

}  // namespace Tavro::Services
