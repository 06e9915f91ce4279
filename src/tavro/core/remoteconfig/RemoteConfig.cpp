/*
 * Keeps one remote-configuration service in a static pointer and routes each static read, update
 * request and scene-loading request through it. GetService fills that pointer on first need, from
 * the factory table on mobile or with the placeholder otherwise, so callers hold no service of
 * their own. The typed getters share Read, which turns a service's exception into the caller's
 * default or lets it through.
 */
#include "tavro/core/remoteconfig/RemoteConfig.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Platform.h"
#include "tavro/core/Utils.h"
#include "tavro/core/remoteconfig/ServiceFactories.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"

namespace Tavro::Services {
namespace {
// Never returns, which is why the placeholder's getters below can call it without a return
// statement of their own.
[[noreturn]] void KeyNotFound(const std::string& key) {
    throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
}
}  // namespace

std::string RemoteConfig::InvalidService::GetString(const std::string& key) { KeyNotFound(key); }
int32_t RemoteConfig::InvalidService::GetInt(const std::string& key) { KeyNotFound(key); }
bool RemoteConfig::InvalidService::GetBool(const std::string& key) { KeyNotFound(key); }
RemoteConfig::DictionaryPtr RemoteConfig::InvalidService::GetDictionary(const std::string& key) {
    KeyNotFound(key);
}

void RemoteConfig::UpdateWhileSceneLoading() {
    // Called for its side effect: it fills the static pointer, so that the next line hands over a
    // service and not null.
    GetService();
    SceneManagement::SceneLoaderBase::AddLoadable(service);
}

RemoteConfig::IService& RemoteConfig::GetService() {
    if (service) return *service;
    if (Engine::Platform::IsMobile()) {
        try {
            // The assignment happens only after Create has returned, so a throwing factory leaves
            // the pointer null and the placeholder below covers both this case and other
            // platforms.
            service = ServiceFactories::Create(kServiceTypeName);
        } catch (...) {
            Utils::LogException(std::current_exception(), "RemoteConfig");
        }
    }
    if (!service) service = std::make_shared<InvalidService>();
    return *service;
}

bool RemoteConfig::IsUpdated() { return service && service->isDone(); }

void RemoteConfig::Update(Engine::Action<> callback) {
    IService& s = GetService();
    // The placeholder discards handlers given to AddOnUpdated, but it is done from the start, so
    // its callers take the immediate path below.
    if (!s.isDone()) {
        // A service that finishes meanwhile still calls back once, through the main-thread queue.
        s.AddOnUpdated(std::move(callback));
        return;
    }
    if (callback) callback();
}

namespace {
// GetService is called inside the try as well, so a failure there is treated like a failed read.
// The default replaces only an exception: an answer of 0, an empty text or a null dictionary is
// returned as it came. With the placeholder, GetInt(key, 5) gives 5, or throws std::out_of_range
// when throwOnNotFound is set.
template <class T, class Ask>
T Read(const Ask& ask, const T& defaultValue, bool throwOnNotFound) {
    try {
        return ask(RemoteConfig::GetService());
    } catch (...) {
        if (throwOnNotFound) throw;
        return defaultValue;
    }
}
}  // namespace

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue, bool throwOnNotFound) {
    return Read<std::string>([&](IService& s) { return s.GetString(key); }, defaultValue, throwOnNotFound);
}

int32_t RemoteConfig::GetInt(const std::string& key, int32_t defaultValue, bool throwOnNotFound) {
    return Read<int32_t>([&](IService& s) { return s.GetInt(key); }, defaultValue, throwOnNotFound);
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue, bool throwOnNotFound) {
    return Read<bool>([&](IService& s) { return s.GetBool(key); }, defaultValue, throwOnNotFound);
}

RemoteConfig::DictionaryPtr RemoteConfig::GetDictionary(const std::string& key, DictionaryPtr defaultValue,
                                                        bool throwOnNotFound) {
    return Read<DictionaryPtr>([&](IService& s) { return s.GetDictionary(key); }, defaultValue, throwOnNotFound);
}

// The next GetService chooses a service again; a reference it returned earlier dangles unless
// something else still shares the old service.
void RemoteConfig::ResetForTests() { service.reset(); }

}  // namespace Tavro::Services
