#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "engine/events/Action.h"
#include "engine/scenes/Scene.h"
#include "tavro/core/Enums.h"
#include "tavro/core/analytics/AnalyticsEvents.h"

namespace Tavro {

// The one entry point for analytics events: checks the name, turns the call forms into a name and named fields,
// logs events in the editor and, on mobile platforms only, hands them to the subscribed back ends. Reports a
// screen view on every change of the active scene. Main thread, except OnLogEvent add and remove.
class AnalyticsManager {
public:
    using FieldValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
    // Keeps the order the fields were added in.
    using Fields = nlohmann::ordered_map<std::string, FieldValue>;
    using EventHandler = Engine::Action<const std::string&, const std::optional<Fields>&>;
    // Observers may replace the screen name.
    using ScreenViewHandler = Engine::Action<std::string&, Engine::Scene>;

    // Multicast handler list safe from any thread: every change swaps in a new list by compare-and-swap, and a
    // raise walks the list it loaded. Add allows duplicates; remove takes the last equal handler.
    template <class Handler>
    class HandlerList {
    public:
        using Snapshot = std::shared_ptr<const std::vector<Handler>>;

        void Add(Handler handler) {
            if (!handler) return;
            Change([&](std::vector<Handler>& list) { list.push_back(handler); });
        }
        void Remove(const Handler& handler) {
            Change([&](std::vector<Handler>& list) {
                auto it = std::find(list.rbegin(), list.rend(), handler);
                if (it != list.rend()) list.erase(std::next(it).base());
            });
        }
        void Clear() { handlers.store(Snapshot()); }
        Snapshot Get() const { return handlers.load(); }

    private:
        template <class F>
        void Change(F&& change) {
            Snapshot old = handlers.load();
            for (;;) {
                auto next = std::make_shared<std::vector<Handler>>(old ? *old : std::vector<Handler>());
                change(*next);
                if (handlers.compare_exchange_weak(old, Snapshot(std::move(next)))) return;
            }
        }

        std::atomic<Snapshot> handlers;
    };

    // Add and remove only.
    template <class Handler>
    class EventAccess {
    public:
        explicit EventAccess(HandlerList<Handler>& list) : target(list) {}
        EventAccess& operator+=(Handler handler) {
            target.Add(std::move(handler));
            return *this;
        }
        EventAccess& operator-=(const Handler& handler) {
            target.Remove(handler);
            return *this;
        }

    private:
        HandlerList<Handler>& target;
    };

    static constexpr char field_separator = ';';
    static constexpr char value_separator = ':';
    static constexpr int32_t event_name_limit = 40;
    static constexpr std::string_view default_field_name = "message";
    static constexpr std::string_view debug_mode_editor_prefs = "analyticsdebugmodeeditro";

    // Above 0, screen names get "_" and the number.
    static inline int32_t game_mode = 0;

    static EventAccess<EventHandler> OnLogEvent();
    static EventAccess<ScreenViewHandler> OnScreenViewLog();

    // Names of 1 to 40 characters are forwarded; others are logged as an error and dropped.
    static void Log(std::string_view event_name, const std::optional<Fields>& fields);
    // The value as "message"; no fields when it is empty.
    static void Log(std::string_view event_name, std::string_view value);
    static void Log(AnalyticsEvents event_name, std::string_view value);

    template <class T>
    static void Log(std::string_view event_name, std::string_view field_name, const T& value) {
        Fields fields;
        fields.emplace(std::string(field_name), ToFieldValue(value));
        Log(event_name, std::optional<Fields>(std::move(fields)));
    }
    template <class T>
    static void Log(AnalyticsEvents event_name, std::string_view field_name, const T& value) {
        Log(std::string_view(Enums::ToString(event_name)), field_name, value);
    }

    // The message in the text form of ConvertStringToFieldss; throws std::invalid_argument on a repeated field.
    [[deprecated("Recomended use Log() instead.")]] static void LogEvent(AnalyticsEvents event_name,
                                                                         std::string_view message);
    [[deprecated("Recomended use Log() instead.")]] static void LogEvent(std::string_view event_name,
                                                                         std::string_view message);

    // name:value pairs joined with ';' in the fields' order; numbers always use '.' as the decimal point.
    static std::string ConvertFieldsToString(const std::optional<Fields>& fields);
    // "name:value" pieces separated by ';', a bare value being "message". A value of digits with at most one
    // '.' becomes a float (with the '.') or a 32-bit integer, whatever the device locale; text when it does
    // not parse. Throws std::invalid_argument when a field name repeats.
    static Fields ConvertStringToFieldss(std::string_view text);

    // Boxes a caller's value: enumerations by name, other integers as 32 or 64 bits, texts as text.
    template <class T>
    static FieldValue ToFieldValue(const T& value) {
        if constexpr (std::is_same_v<T, FieldValue>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, std::nullptr_t>) {
            return std::monostate{};
        } else if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_enum_v<T>) {
            return Enums::ToString(value);
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int32_t)) {
                return static_cast<int32_t>(value);
            } else if constexpr (std::is_unsigned_v<T> && sizeof(T) < sizeof(int32_t)) {
                return static_cast<int32_t>(value);
            } else {
                if (!std::in_range<int64_t>(value)) return std::to_string(value);
                return static_cast<int64_t>(value);
            }
        } else if constexpr (std::is_same_v<T, float>) {
            return value;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else {
            static_assert(std::is_convertible_v<const T&, std::string_view>, "Unsupported analytics field value");
            return std::string(std::string_view(value));
        }
    }

    // Subscribes the screen-view step to the active-scene change once; every main-thread entry asks it, and a
    // start-up method before the first scene does it at boot.
    static void Initialize();

    // Test hook: no handlers, game_mode 0, the screen-view step subscribed again.
    static void ResetForTests();
};

}  // namespace Tavro
