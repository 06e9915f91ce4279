/*
 * Converts between calendar fields, text and a single count of 100-ns ticks. The field constructor
 * sums whole days from the leap-year rule and a month table, and ToCivil undoes that by peeling
 * off 400-, 100-, 4- and 1-year blocks. Time-of-day fields need only division and remainder.
 * Additions end in AddTicks, which checks the range, while parsing checks each field first so that
 * bad text gives no value instead of an exception.
 */
#include "engine/core/DateTime.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Engine {

namespace {

// Entry m is the number of days before month m + 1, and the 13th entry is the length of the year.
// That last entry lets December be handled like the other months.
constexpr std::array<int32_t, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int32_t, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr int64_t kDaysPer400Years = 146'097;
constexpr int64_t kDaysPer100Years = 36'524;
constexpr int64_t kDaysPer4Years = 1'461;
constexpr int64_t kDaysPerYear = 365;

// Whole days from 0001-01-01 to January 1 of the year, adding one for each leap year passed. For
// 2001, y is 2000 and the sum is 730,000 + 500 - 20 + 5 = 730,485.
int64_t DaysBeforeYear(int32_t year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Digits only; -1 when any character is not a digit.
int32_t ReadDigits(std::string_view text, size_t pos, size_t count) {
    int32_t value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    // Zero means that the year or month is out of range, so this check must come before the month
    // indexes the table.
    const int32_t daysInMonth = DaysInMonth(year, month);
    if (daysInMonth == 0 || day < 1 || day > daysInMonth || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        throw std::out_of_range("DateTime: a field is out of range");
    const auto& toMonth = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t days = DaysBeforeYear(year) + toMonth[month - 1] + (day - 1);
    ticks_ = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
}

bool DateTime::IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const auto& toMonth = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // The difference of neighbouring entries is the month's length: February of a leap year gives
    // 60 - 31 = 29.
    return toMonth[month] - toMonth[month - 1];
}

// Splits the day number into year, month and day. For 2024-12-31 n is 739,250: y400 = 5 leaves
// 8,765, y100 = 0, y4 = 5 leaves 1,460, and y1 = 4 is cut to 3, leaving 365. That is day 365,
// counted from 0, of year 2000 + 20 + 3 + 1 = 2024.
DateTime::Civil DateTime::ToCivil() const {
    int64_t n = ticks_ / TicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // A 400-year cycle is one day longer than four 100-year blocks, so on 2000-12-31 the division
    // gives 4 and would name the year 2001.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * kDaysPerYear;

    // y1 == 3 is the fourth year of its block, a leap year unless it closes a century (y4 == 24).
    // Only the fourth century of a cycle keeps that leap day: 1900 has y100 == 2 and is common,
    // 2000 has y100 == 3 and is leap.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const auto& toMonth = leap ? kDaysToMonth366 : kDaysToMonth365;
    // The search ends by month 12 at the latest, because n is below the year's length, the table's
    // last entry.
    int32_t month = 1;
    while (n >= toMonth[month]) ++month;
    return Civil{static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1), month,
                 static_cast<int32_t>(n - toMonth[month - 1] + 1)};
}

int32_t DateTime::Year() const { return ToCivil().year; }
int32_t DateTime::Month() const { return ToCivil().month; }
int32_t DateTime::Day() const { return ToCivil().day; }
int32_t DateTime::Hour() const { return static_cast<int32_t>(ticks_ / TicksPerHour % 24); }
int32_t DateTime::Minute() const { return static_cast<int32_t>(ticks_ / TicksPerMinute % 60); }
int32_t DateTime::Second() const { return static_cast<int32_t>(ticks_ / TicksPerSecond % 60); }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // ticks_ is within [0, MaxTicks], so neither bound below can overflow.
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_) throw std::out_of_range("DateTime: result out of range");
    return DateTime(ticks_ + ticks);
}

DateTime DateTime::AddScaled(double value, double ticksPerUnit) const {
    const double ticks = std::round(value * ticksPerUnit);
    // Tested before the cast because converting a NaN, an infinity or a value too large for
    // int64_t is undefined behaviour. AddTicks then checks the exact sum.
    if (!std::isfinite(ticks) || std::fabs(ticks) > static_cast<double>(MaxTicks))
        throw std::out_of_range("DateTime: result out of range");
    return AddTicks(static_cast<int64_t>(ticks));
}

DateTime DateTime::AddSeconds(double seconds) const { return AddScaled(seconds, static_cast<double>(TicksPerSecond)); }

DateTime DateTime::AddDays(double days) const { return AddScaled(days, static_cast<double>(TicksPerDay)); }

std::string DateTime::ToInvariantString() const {
    const Civil c = ToCivil();
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", static_cast<int>(c.month), static_cast<int>(c.day),
                  static_cast<int>(c.year), static_cast<int>(Hour()), static_cast<int>(Minute()),
                  static_cast<int>(Second()));
    return buf;
}

std::optional<DateTime> DateTime::TryParseInvariant(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The length and separators have been checked, so these fixed positions all lie inside the
    // text.
    const int32_t month = ReadDigits(text, 0, 2);
    const int32_t day = ReadDigits(text, 3, 2);
    const int32_t year = ReadDigits(text, 6, 4);
    const int32_t hour = ReadDigits(text, 11, 2);
    const int32_t minute = ReadDigits(text, 14, 2);
    const int32_t second = ReadDigits(text, 17, 2);
    if (month < 0 || day < 0 || year < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    const int32_t daysInMonth = DaysInMonth(year, month);
    // Repeats the constructor's checks so that a date such as 02/30/2024 gives nullopt instead of
    // a throw.
    if (daysInMonth == 0 || day < 1 || day > daysInMonth || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return DateTime(year, month, day, hour, minute, second);
}

}  // namespace Engine
