/*
 * Turns analytics calls into an event name with optional fields and raises them to subscribed
 * handlers. The short call forms and the old text form all end in the Log overload that takes
 * fields, which checks the name, writes the editor log and raises the handlers on mobile
 * platforms. A scene change takes the same path: its name passes through the screen-view observers
 * and is then logged as "LogScreen". Both handler lists are function-local statics shared by the
 * whole class, and a raise works on a snapshot, so a handler may subscribe or unsubscribe while it
 * runs.
 */
#include "tavro/core/analytics/AnalyticsManager.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/core/Platform.h"
#include "engine/core/Startup.h"
#include "engine/core/TextCompare.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/Utils.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {
namespace {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

// Built at first use, so a subscription made during static initialisation elsewhere already finds
// a constructed list.
AnalyticsManager::HandlerList<AnalyticsManager::EventHandler>& LogHandlers() {
    static AnalyticsManager::HandlerList<AnalyticsManager::EventHandler> list;
    return list;
}

AnalyticsManager::HandlerList<AnalyticsManager::ScreenViewHandler>& ScreenViewHandlers() {
    static AnalyticsManager::HandlerList<AnalyticsManager::ScreenViewHandler> list;
    return list;
}

// Length in UTF-16 units, as the back ends count names.
size_t NameLength(std::string_view name) {
    size_t units = 0;
    for (unsigned char c : name) {
        // Continuation bytes (10xxxxxx) belong to a character already counted at its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // A four-byte character lies outside the 16-bit range and takes a surrogate pair, so an
        // emoji counts 2 while "é", two bytes in UTF-8, counts 1.
        units += (c & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

// Looks for a space, a colon or a dot and nothing else; length and emptiness are checked in Log.
bool ValidName(std::string_view name) { return name.find_first_of(" :.") == std::string_view::npos; }

void LogInvalidName(std::string_view name) {
    std::string message =
        "Invalid parameter name: Param names may only contain alphanumeric characters and underscores '_', and "
        "must start with an alphabetic character.\nName: ";
    message.append(name);
    TavroDebugExtensions::Error(TavroDebug::Analytics, message);
}

template <class N>
void AppendNumber(std::string& out, N value) {
    // 64 characters hold the shortest form of every type passed here: an int64_t needs at most 20
    // and a double about 24, so to_chars does not run out of room.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendValue(std::string& out, const AnalyticsManager::FieldValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // An empty value adds nothing, which leaves "name:" in the text.
            if constexpr (std::is_same_v<V, std::monostate>) {
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                out += v;
            } else {
                AppendNumber(out, v);
            }
        },
        value);
}

// The parts are views into the given text, which must outlive them. "a;;b" gives "a" and "b": the
// second separator is found at start 2 with end 2, an empty piece that is skipped.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Start may equal the size after a trailing separator; that last piece is empty and dropped,
    // and the next start lies past the end and stops the loop.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Digits with at most one '.': a float with the '.', else a 32-bit integer; the text when it does not parse.
// from_chars reads '.' as the decimal point whatever the locale.
AnalyticsManager::FieldValue TypedValue(std::string_view v) {
    size_t dots = 0;
    for (char c : v) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return std::string(v);
    }
    // A sign or an exponent has already sent the value back as text above, so "-3" and "1e5" stay
    // text; "1.2.3" does so here.
    if (v.empty() || dots > 1) return std::string(v);
    const char* end = v.data() + v.size();
    if (dots == 1) {
        float f = 0;
        auto r = std::from_chars(v.data(), end, f);
        if (r.ec == std::errc() && r.ptr == end) return f;
    } else {
        int32_t i = 0;
        auto r = std::from_chars(v.data(), end, i);
        if (r.ec == std::errc() && r.ptr == end) return i;
    }
    // Reached when the characters fit but the number does not: a lone "." or "3000000000", which
    // is beyond 32 bits.
    return std::string(v);
}

// With game_mode 2 the scene "Menu" is reported as "Menu_2". The observers share one name by
// reference, so each sees the changes of those before it, and the final text is what gets logged.
void OnActiveSceneChanged(Engine::Scene /*previous*/, Engine::Scene next) {
    std::string name = next.Name();
    if (name == "None") return;
    if (AnalyticsManager::game_mode > 0) name += "_" + std::to_string(AnalyticsManager::game_mode);
    auto observers = ScreenViewHandlers().Get();
    if (observers && !observers->empty()) {
        // A throwing observer ends the round for those after it, but the screen is still logged
        // under the name as it stands by then.
        try {
            for (const auto& observer : *observers) observer(name, next);
        } catch (...) {
            TavroDebugExtensions::Exception(TavroDebug::Analytics, "OnScreenViewLog", std::current_exception());
        }
    }
    // An observer can suppress the event by clearing the name.
    if (!name.empty()) AnalyticsManager::Log("LogScreen", name);
}

// One shared object, so that Initialize looks for the very handler it added before.
const Engine::Action<Engine::Scene, Engine::Scene>& ScreenViewStep() {
    static const Engine::Action<Engine::Scene, Engine::Scene> step(&OnActiveSceneChanged);
    return step;
}

const Engine::StartupRegistration kInitialize(Engine::StartupStage::BeforeSceneLoad, "AnalyticsManager",
                                              &AnalyticsManager::Initialize);

}  // namespace

AnalyticsManager::EventAccess<AnalyticsManager::EventHandler> AnalyticsManager::OnLogEvent() {
    return EventAccess<EventHandler>(LogHandlers());
}

AnalyticsManager::EventAccess<AnalyticsManager::ScreenViewHandler> AnalyticsManager::OnScreenViewLog() {
    // Unlike OnLogEvent, this touches the scene event and so belongs to the main thread.
    Initialize();
    return EventAccess<ScreenViewHandler>(ScreenViewHandlers());
}

void AnalyticsManager::Initialize() {
    auto& changed = Engine::SceneManager::activeSceneChanged();
    // The check makes repeated calls harmless; without it each Log call would add another screen
    // view per scene change.
    if (!changed.Contains(ScreenViewStep())) changed.Add(ScreenViewStep());
}

void AnalyticsManager::Log(std::string_view event_name, const std::optional<Fields>& fields) {
    Initialize();
    // The limit is inclusive: 40 units pass, 41 are refused.
    if (event_name.empty() || NameLength(event_name) > static_cast<size_t>(event_name_limit)) {
        TavroDebugExtensions::Error(TavroDebug::Analytics, "Invalid parameter name: Param names can be 1.." +
                                                               std::to_string(event_name_limit) +
                                                               " characters long!");
        return;
    }
    // The character check runs in the editor only, after the event has been written to the log,
    // and a bad event or field name ends the call.
    if (Utils::isEditor()) {
        if (TavroDebugExtensions::IsEnabled(TavroDebug::Analytics))
            TavroDebugExtensions::Log(TavroDebug::Analytics,
                                      std::string(event_name) + " " + ConvertFieldsToString(fields));
        if (!ValidName(event_name)) return LogInvalidName(event_name);
        if (fields)
            for (const auto& [name, value] : *fields)
                if (!ValidName(name)) return LogInvalidName(name);
    }
    if (!Engine::Platform::IsMobile()) return;
    // The snapshot stays valid for the whole raise; handlers added meanwhile get the next event.
    auto handlers = LogHandlers().Get();
    if (!handlers || handlers->empty()) return;
    const std::string name(event_name);
    // A handler's exception is reported and does not reach the caller, but the handlers after it
    // miss this event.
    try {
        for (const auto& handler : *handlers) handler(name, fields);
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::Analytics, "Log Event", std::current_exception());
    }
}

void AnalyticsManager::Log(std::string_view event_name, std::string_view value) {
    // Handlers get no field set at all here, which they can tell apart from an empty one.
    if (value.empty()) return Log(event_name, std::optional<Fields>());
    Fields fields;
    fields.emplace(std::string(default_field_name), std::string(value));
    Log(event_name, std::optional<Fields>(std::move(fields)));
}

void AnalyticsManager::Log(AnalyticsEvents event_name, std::string_view value) {
    Log(std::string_view(Enums::ToString(event_name)), value);
}

void AnalyticsManager::LogEvent(std::string_view event_name, std::string_view message) {
    std::optional<Fields> fields;
    // The text is parsed before Log checks anything, so a repeated field throws to the caller even
    // if the event would have been dropped. "level:3;won:yes" gives the integer 3 and the text
    // "yes".
    if (!message.empty()) fields = ConvertStringToFieldss(message);
    Log(event_name, fields);
}

void AnalyticsManager::LogEvent(AnalyticsEvents event_name, std::string_view message) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    LogEvent(std::string_view(Enums::ToString(event_name)), message);
#pragma GCC diagnostic pop
}

// An integer 3 and a true value come out as "level:3;won:True". Read back, the 3 is an integer
// again, but "True" stays text, because only digits are given a type.
std::string AnalyticsManager::ConvertFieldsToString(const std::optional<Fields>& fields) {
    std::string out;
    if (!fields) return out;
    bool first = true;
    for (const auto& [name, value] : *fields) {
        if (!first) out += field_separator;
        first = false;
        out += name;
        out += value_separator;
        AppendValue(out, value);
    }
    return out;
}

AnalyticsManager::Fields AnalyticsManager::ConvertStringToFieldss(std::string_view text) {
    Fields fields;
    for (std::string_view piece : SplitDroppingEmpty(text, field_separator)) {
        auto parts = SplitDroppingEmpty(piece, value_separator);
        // A piece made of separators alone, such as ":", has no parts.
        if (parts.empty()) continue;
        std::string name;
        FieldValue value;
        if (parts.size() == 1) {
            name = default_field_name;
            // A bare value keeps its text form, so "5" is stored as the text "5", not as a number.
            value = std::string(parts[0]);
        } else {
            name = parts[0];
            value = TypedValue(Engine::TrimAscii(parts[1]));
        }
        // emplace leaves an existing field as it is and reports false. Two bare values collide as
        // well: "a;b" would need "message" twice.
        if (!fields.emplace(name, std::move(value)).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    }
    return fields;
}

void AnalyticsManager::ResetForTests() {
    LogHandlers().Clear();
    ScreenViewHandlers().Clear();
    game_mode = 0;
    // Runs after the clearing, and adds the scene step only if it is not subscribed already.
    Initialize();
}

}  // namespace Tavro
