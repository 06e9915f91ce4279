#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A calendar date and time without a time zone: 100-ns ticks since 0001-01-01 00:00:00,
// proleptic Gregorian calendar, up to 9999-12-31 23:59:59.9999999.
class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside [0, MaxTicks].
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {
        if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
    }
    // Throws std::out_of_range when a field is outside its calendar range.
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0);

    static bool IsLeapYear(int32_t year);
    // 0 for a month outside 1-12 or a year outside 1-9999.
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t Ticks() const { return ticks_; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const;
    int32_t Minute() const;
    int32_t Second() const;
    // Midnight of the same day.
    DateTime Date() const;

    // The add operations throw std::out_of_range when the result leaves the representable range.
    DateTime AddTicks(int64_t ticks) const;
    // Rounded to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    // "MM/dd/yyyy HH:mm:ss", 24-hour clock.
    std::string ToInvariantString() const;
    // Accepts exactly the form ToInvariantString writes, with every field in range.
    static std::optional<DateTime> TryParseInvariant(std::string_view text);

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    struct Civil {
        int32_t year;
        int32_t month;
        int32_t day;
    };
    Civil ToCivil() const;
    DateTime AddScaled(double value, double ticksPerUnit) const;

    int64_t ticks_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};

}  // namespace Engine
