/*
 * Loads a JSON object of settings on a worker thread and answers typed lookups from it. The
 * constructor starts Run, which fetches, adjusts and publishes the values under the lock, queues
 * the waiting handlers for the main thread and then marks the service done. The getters go through
 * Value, which takes a shared pointer to the published object, so they can read it without holding
 * the lock. A failed fetch is logged and leaves an empty object, so lookups then give their
 * defaults.
 */
#include "tavro/core/remoteconfig/ConfigService.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Paths.h"
#include "tavro/core/Utils.h"
#include "tavro/core/remoteconfig/ServiceFactories.h"
#include "tavro/core/services/NextFrameCall.h"

namespace Tavro::Services {
namespace {

using Json = nlohmann::ordered_json;

ConfigService::Fetch ReadDocument() {
    // The path is worked out on the calling thread and copied into the function, which later runs
    // on the worker.
    const std::filesystem::path path =
        std::filesystem::path(Engine::Paths::PersistentDataPath()) / std::string(ConfigService::kDocumentName);
    return [path] {
        std::optional<std::string> text = Engine::Files::ReadAllText(path);
        if (!text) {
            // A missing file is a normal empty configuration; one that exists but cannot be read
            // throws, and Run logs that.
            if (Engine::Files::IsMissing(path)) return Json::object();
            throw std::invalid_argument(path.string() + " cannot be read");
        }
        Json document;
        try {
            document = Engine::JsonDetail::ParseText<Json>(*text);
        } catch (const Engine::JsonParseError& e) {
            throw std::invalid_argument(path.string() + ": " + e.what());
        }
        if (!document.is_object()) throw std::invalid_argument(path.string() + " holds no JSON object");
        return document;
    };
}

// Folds only A to Z, regardless of locale. Texts of different length are unequal, because
// std::equal gets both ends.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// A dictionary's integers as 64-bit signed values, as the back end hands them over.
void Normalize(Json& object) {
    // Looks only at the object's direct values, not into nested objects or arrays. The parser
    // stores 5 as unsigned, and it becomes signed 5; 9223372036854775808 is one above the signed
    // maximum and becomes a double, which can lose digits.
    for (auto& value : object) {
        if (!value.is_number_unsigned()) continue;
        const auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            value = static_cast<int64_t>(u);
        else
            value = static_cast<double>(u);
    }
}

// Needs a JSON object. The result points at the map inside it but shares ownership of the whole
// value, so the dictionary stays valid as long as a caller holds it.
RemoteConfig::DictionaryPtr SharedDictionary(std::shared_ptr<const Json> object) {
    const auto* dictionary = object->get_ptr<const Json::object_t*>();
    ENGINE_ASSERT(dictionary, "SharedDictionary needs a JSON object");
    return RemoteConfig::DictionaryPtr(std::move(object), dictionary);
}

// Constructed during static initialization with a factory; the worker thread starts only when that
// factory makes a service.
const ServiceRegistration kRegistration(std::string(RemoteConfig::kServiceTypeName),
                                        [] { return std::make_shared<ConfigService>(); });

}  // namespace

ConfigService::ConfigService() : ConfigService(ReadDocument()) {}

ConfigService::ConfigService(Fetch fetch) {
    // The worker hands handlers to the queue; its agent can only be made here, on the main thread.
    try {
        NextFrameCall::CheckAgent();
    } catch (...) {
        // The failure is logged and construction goes on, so the values are still fetched.
        Utils::LogException(std::current_exception(), "ConfigService");
    }
    // The worker gets its own share of the state and owns fetch; it does not touch the service
    // object itself.
    worker = std::thread([state = shared, fetch = std::move(fetch)] { Run(state, fetch); });
}

ConfigService::~ConfigService() {
    // Blocks until the fetch has ended. Destroying a std::thread that is still joinable would
    // terminate the program.
    if (worker.joinable()) worker.join();
}

void ConfigService::Run(const std::shared_ptr<Shared>& state, const Fetch& fetch) {
    Json fetched = Json::object();
    // Runs on the worker, where an escaping exception would terminate the program, so every
    // failure of the fetch is caught here.
    try {
        if (fetch) fetched = fetch();
        if (!fetched.is_object()) throw std::invalid_argument("the remote values are not a JSON object");
    } catch (...) {
        Utils::LogException(std::current_exception(), "ConfigService fetch failed");
        // Needed because a fetch may have returned something other than an object, such as an
        // array, before the check threw.
        fetched = Json::object();
    }
    // Only dictionaries are normalized; plain numbers at the top level may stay unsigned, which
    // GetInt allows for.
    for (auto& value : fetched)
        if (value.is_object()) Normalize(value);
    // The object is const from here on, which is what lets readers use it after releasing the
    // lock.
    auto values = std::make_shared<const Json>(std::move(fetched));
    std::lock_guard<std::mutex> guard(state->lock);
    state->values = std::move(values);
    // Queued before the service reads as done, so a done service has handed over every handler; each waits for
    // this section to end, so it never runs while the service still reads as not done.
    for (auto& handler : state->on_updated)
        NextFrameCall::Add([state, handler = std::move(handler)] {
            { std::lock_guard<std::mutex> passed(state->lock); }
            handler();
        });
    state->on_updated.clear();
    // Set while the lock is held, together with emptying the list. AddOnUpdated tests it under the
    // same lock, so a handler is either in the list that was queued or sees done and queues
    // itself; none is lost between the two.
    state->is_done.store(true);
}

void ConfigService::AddOnUpdated(Engine::Action<> handler) {
    if (!handler) return;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        if (!shared->is_done.load()) {
            shared->on_updated.push_back(std::move(handler));
            return;
        }
    }
    // Done already: the handler still hears of it once, on the main thread.
    NextFrameCall::Add(std::move(handler));
}

void ConfigService::RemoveOnUpdated(const Engine::Action<>& handler) {
    std::lock_guard<std::mutex> guard(shared->lock);
    auto& handlers = shared->on_updated;
    // Searches from the back, so the latest of several equal handlers goes: removing A from A, B,
    // A leaves A, B. The step by one before base() turns the reverse iterator into one for the
    // same element. Handlers already queued are no longer in this list and still run.
    auto it = std::find(handlers.rbegin(), handlers.rend(), handler);
    if (it != handlers.rend()) handlers.erase(std::next(it).base());
}

std::shared_ptr<const Json> ConfigService::Value(const std::string& key) const {
    std::shared_ptr<const Json> values;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        // Only the pointer is copied under the lock; the search below works on that copy.
        values = shared->values;
    }
    auto it = values->find(key);
    if (it == values->end()) return nullptr;
    // Points at the one value but keeps the whole object alive, so the result outlasts a later
    // change of shared->values.
    return std::shared_ptr<const Json>(std::move(values), &*it);
}

std::string ConfigService::GetString(const std::string& key) {
    auto value = Value(key);
    if (!value || value->is_null()) return {};
    if (value->is_string()) return value->get<std::string>();
    // Other types come back as JSON text: 5 gives "5", true gives "true" and an object its compact
    // form.
    return value->dump();
}

int32_t ConfigService::GetInt(const std::string& key) {
    auto value = Value(key);
    if (!value || value->is_null()) return 0;
    int64_t wide = 0;
    if (value->is_number_integer()) {
        // Tested before the signed read, which would wrap such a number to a wrong value.
        if (value->is_number_unsigned() &&
            value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw std::out_of_range("The value of '" + key + "' is too large for a 64-bit integer");
        wide = value->get<int64_t>();
    } else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        auto r = std::from_chars(text.data(), text.data() + text.size(), wide);
        if (r.ec == std::errc::result_out_of_range)
            throw std::out_of_range("The value of '" + key + "' is too large for a 64-bit integer");
        // The whole text must be a decimal integer: "42" gives 42, while "42 ", "+42" and "4.2"
        // throw. "3000000000" passes here but fails the 32-bit test below.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty())
            throw std::invalid_argument("The value of '" + key + "' is not an integer");
    } else {
        throw std::invalid_argument("The value of '" + key + "' is not an integer");
    }
    if (!std::in_range<int32_t>(wide))
        throw std::out_of_range("The value of '" + key + "' does not fit a 32-bit integer");
    return static_cast<int32_t>(wide);
}

bool ConfigService::GetBool(const std::string& key) {
    auto value = Value(key);
    if (!value || value->is_null()) return false;
    if (value->is_boolean()) return value->get<bool>();
    // Only the two words count, in whatever case: "TRUE" gives true, while "1" and the number 1
    // throw.
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    throw std::invalid_argument("The value of '" + key + "' is not a boolean");
}

// Accepts an object or a string that holds the text of one. Unlike GetInt and GetBool, it answers
// null for an unsuitable value and does not throw.
RemoteConfig::DictionaryPtr ConfigService::GetDictionary(const std::string& key) {
    auto value = Value(key);
    if (!value) return nullptr;
    if (value->is_object()) return SharedDictionary(std::move(value));
    if (!value->is_string()) return nullptr;
    Json parsed;
    try {
        parsed = Engine::JsonDetail::ParseText<Json>(value->get_ref<const std::string&>());
    } catch (const Engine::JsonParseError&) {
        return nullptr;
    }
    if (!parsed.is_object()) return nullptr;
    // Run normalized only values that were objects already, so one parsed from a string is treated
    // here. Each such call parses again and returns a separate dictionary.
    Normalize(parsed);
    return SharedDictionary(std::make_shared<const Json>(std::move(parsed)));
}

// The routine refers to this service while it waits, so the service must outlive it.
Engine::Routine ConfigService::GetEnumerator() { co_await Engine::WaitFor(*this); }

}  // namespace Tavro::Services
