/*
 * Keeps typed preferences in a sorted in-memory map and moves them to and from a JSON file with
 * one section per type. The typed setters and getters share two templates that work under the
 * store's lock. Save turns the map into text under that lock and writes the file after releasing
 * it. Load parses into a separate map and swaps it in at the end, keeping a copy of any file it
 * could not use in full where that is possible.
 */
#include "engine/io/Prefs.h"

#include <atomic>
#include <map>
#include <mutex>
#include <variant>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace Engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

struct PrefsState {
    // Guards the store alone. Save takes saveMutex first and this one second; any new code that
    // needs both must keep that order.
    std::mutex mutex;
    Store store;
    std::mutex saveMutex;
    std::atomic<int32_t> saveCount{0};
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

template <class T>
void Set(std::string_view key, T value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // T picks the variant's alternative, so callers pass exactly int32_t, float or std::string.
    // Assigning replaces the old value along with its type.
    state.store.insert_or_assign(std::string(key), Value(std::move(value)));
}

template <class T, class D>
T Get(std::string_view key, D defaultValue) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.store.find(key);
    // The default has its own type D, so a string_view default is turned into a std::string only
    // when it is needed.
    if (it == state.store.end()) return T(defaultValue);
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return T(defaultValue);
}

// The order must match the alternatives of Value, because the position here is compared with the
// variant's index: 0 is int32_t, 1 is float, 2 is std::string.
constexpr const char* kSections[] = {"int", "float", "string"};

// {"int":{...},"float":{...},"string":{...}}, keys sorted within each section.
std::string Serialize(const Store& store) {
    std::string out = "{";
    for (size_t section = 0; section < std::size(kSections); ++section) {
        if (section > 0) out += ',';
        JsonDetail::AppendString(out, kSections[section]);
        out += ":{";
        bool first = true;
        for (const auto& [key, value] : store) {
            // Each section takes its own pass over the whole map. With b=1, a=2 and v="x" the text
            // is {"int":{"a":2,"b":1},"float":{},"string":{"v":"x"}}; empty sections are written
            // too.
            if (value.index() != section) continue;
            if (!first) out += ',';
            first = false;
            JsonDetail::AppendString(out, key);
            out += ':';
            std::visit([&out](const auto& v) { JsonDetail::WriteValue(out, v); }, value);
        }
        out += '}';
    }
    out += '}';
    return out;
}

// Fills `store` from the text and lists what was left out in `skipped`: the keys of members of the wrong type and
// the sections that are not objects. Answers what is wrong with the text, empty when it is usable.
std::string Parse(std::string_view text, Store& store, std::vector<std::string>& skipped) {
    nlohmann::json root;
    try {
        root = JsonDetail::Parse(text);
    } catch (const JsonParseError& e) {
        return e.what();
    }
    if (!root.is_object()) return std::string("the top level is not an object but a JSON ") + root.type_name();
    for (size_t section = 0; section < std::size(kSections); ++section) {
        auto it = root.find(kSections[section]);
        // An absent section is not an error and is not reported; it simply adds no keys.
        if (it == root.end()) continue;
        if (!it->is_object()) {
            std::string name = "section ";
            JsonDetail::AppendString(name, kSections[section]);
            skipped.push_back(name + " (not an object)");
            continue;
        }
        // Sections are read in order into one map, so a key found in several keeps the last
        // readable one: "a" under both "int" and "string" ends up as the string.
        for (const auto& [key, member] : it->items()) {
            bool read = false;
            if (section == 0) {
                int32_t v = 0;
                read = JsonDetail::ReadIntegral(member, v);
                if (read) store.insert_or_assign(key, Value(v));
            } else if (section == 1) {
                float v = 0;
                read = JsonDetail::ReadFloat(member, v);
                if (read) store.insert_or_assign(key, Value(v));
            } else if (member.is_string()) {
                read = true;
                store.insert_or_assign(key, Value(member.get<std::string>()));
            }
            // A bad member costs only itself; the rest of the section is still read.
            if (!read) {
                std::string name;
                JsonDetail::AppendString(name, key);
                skipped.push_back(std::move(name));
            }
        }
    }
    return {};
}

}  // namespace

void Prefs::SetInt(std::string_view key, int32_t value) { Set(key, value); }
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.store.find(key) != state.store.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (auto it = state.store.find(key); it != state.store.end()) state.store.erase(it);
}

void Prefs::DeleteAll() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.store.clear();
}

bool Prefs::Save() {
    auto& state = State();
    // Saves are serialised so that an older snapshot never lands after a newer one.
    std::lock_guard saveLock(state.saveMutex);
    std::string text;
    {
        // Held just while the text is built, so getters and setters on other threads do not wait
        // for the disk.
        std::lock_guard lock(state.mutex);
        text = Serialize(state.store);
    }
    if (!Files::WriteAllTextAtomic(FilePath(), text)) return false;
    // Saturates; saveLock keeps the check and the store together.
    if (state.saveCount.load() < INT32_MAX) state.saveCount.store(state.saveCount.load() + 1);
    return true;
}

void Prefs::Load() {
    const std::string file = FilePath();
    // Filled without the lock and moved in whole below, so other threads see either the old
    // preferences or the new ones, never a mixture.
    Store loaded;
    std::string problem;
    std::vector<std::string> skipped;
    if (auto text = Files::ReadAllText(file)) {
        problem = Parse(*text, loaded, skipped);
        if (!problem.empty()) {
            loaded.clear();
        } else if (!skipped.empty()) {
            // The next save leaves the skipped members out: the file as it was is kept beside it.
            std::string names;
            for (const auto& name : skipped) {
                if (!names.empty()) names += ", ";
                names += name;
            }
            // A copy, not a move: the file is still usable, so it stays in place and its good
            // entries are loaded.
            const bool kept = Files::WriteAllTextAtomic(file + ".unreadable", *text);
            Log::Error("Prefs: " + file + " holds entries of the wrong type, which were left out: " +
                       Log::Excerpt(names) +
                       (kept ? "; the file as it was is kept as " + file + ".unreadable" : std::string()));
        }
    } else if (!Files::IsMissing(file)) {
        // A missing file, as on a first run, is no problem and gives an empty store. One that
        // exists but cannot be read is treated like broken text.
        problem = "the file cannot be read";
    }
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        state.store = std::move(loaded);
    }
    // A usable file, a partly usable one and a missing one all end here; only a file that gave
    // nothing is moved aside.
    if (problem.empty()) return;
    const bool moved = Files::MoveAside(file, ".unreadable");
    Log::Error("Prefs: " + file + " is unreadable (" + problem + "); " +
               (moved ? "moved it to " + file + ".unreadable and " : std::string()) +
               "starting with empty preferences");
}

// Needs no lock because the counter is atomic.
int32_t Prefs::SaveCount() { return State().saveCount.load(); }

// Asked for afresh each time, so a changed data folder takes effect at the next Save or Load. The
// call also creates the folder if needed.
std::string Prefs::FilePath() { return Paths::PersistentDataPath() + "/prefs.json"; }

}  // namespace Engine
