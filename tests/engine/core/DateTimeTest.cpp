/*
 * Exercises a calendar type built on a count of 100-nanosecond ticks from 0001-01-01 to the end of
 * 9999. A table of known moments ties fields, ticks and text together, and a day-by-day walk
 * compares the conversion with a date advanced separately. The remaining tests cover leap years,
 * refused fields and texts, arithmetic at both ends of the range, and ordering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"

using Engine::DateTime;

namespace {

// Plain signed numbers without checks, so a row can also hold what no date has, such as month 13
// or hour -1.
struct Fields {
    int32_t year, month, day, hour, minute, second;
};

struct FormatCase {
    Fields fields;
    int64_t ticks;
    const char* text;
};

// Ticks counted independently: whole seconds since 0001-01-01 times 10^7.
const FormatCase kFormatCases[] = {
    {{1, 1, 1, 0, 0, 0}, 0, "01/01/0001 00:00:00"},
    {{1, 1, 1, 0, 0, 1}, 10'000'000, "01/01/0001 00:00:01"},
    {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000, "01/01/1970 00:00:00"},
    {{2000, 1, 1, 0, 0, 0}, 630'822'816'000'000'000, "01/01/2000 00:00:00"},
    {{2000, 2, 29, 12, 0, 0}, 630'874'224'000'000'000, "02/29/2000 12:00:00"},
    {{1900, 3, 1, 0, 0, 0}, 599'317'056'000'000'000, "03/01/1900 00:00:00"},
    {{2024, 2, 29, 13, 5, 9}, 638'448'087'090'000'000, "02/29/2024 13:05:09"},
    {{2025, 3, 7, 0, 0, 0}, 638'769'024'000'000'000, "03/07/2025 00:00:00"},
    {{2025, 12, 31, 23, 59, 59}, 639'028'223'990'000'000, "12/31/2025 23:59:59"},
    {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000, "12/31/9999 23:59:59"},
};

TEST(DateTimeTest, FieldsTicksAndInvariantText) {
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.text);
        const auto& f = c.fields;
        DateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second);
        // For example, 1970-01-01 lies 719,162 days after 0001-01-01; times 86,400 seconds and
        // 10^7 ticks that is 621,355,968,000,000,000.
        EXPECT_EQ(d.Ticks(), c.ticks);
        EXPECT_EQ(d.ToInvariantString(), c.text);
        EXPECT_EQ(d.Year(), f.year);
        EXPECT_EQ(d.Month(), f.month);
        EXPECT_EQ(d.Day(), f.day);
        EXPECT_EQ(d.Hour(), f.hour);
        EXPECT_EQ(d.Minute(), f.minute);
        EXPECT_EQ(d.Second(), f.second);

        // The way back from text gives an equal value only because every row falls on a whole
        // second; the text carries nothing finer.
        auto parsed = DateTime::TryParseInvariant(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, d);
    }
}

TEST(DateTimeTest, MinAndMaxValues) {
    EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue.ToInvariantString(), "01/01/0001 00:00:00");
    // One tick short of year 10000: the last whole second in the table above plus 9,999,999 ticks.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), 3'155'378'975'999'999'999);
    // The sub-second part is not written.
    EXPECT_EQ(DateTime::MaxValue.ToInvariantString(), "12/31/9999 23:59:59");
    // The explicit int64_t selects construction from ticks; both calls step one tick outside the
    // range.
    EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

// Day by day over two whole 400-year cycles and the calendar's last 400 years (the calendar repeats every
// 400 years): the civil fields read back from the ticks are the next day's.
void ExpectDaysFollowEachOther(int32_t year, int32_t lastYear) {
    int32_t month = 1, day = 1;
    // n counts whole days since 0001-01-01, so year 1 starts at 0. The year is tested before the
    // next DateTime is built, so a walk ending in 9999 never constructs a day past the calendar.
    for (int64_t n = DateTime(year, 1, 1).Ticks() / DateTime::TicksPerDay; year <= lastYear; ++n) {
        DateTime d(n * DateTime::TicksPerDay);
        // FAIL returns from this void function, so the walk stops at the first wrong day instead
        // of reporting every later one.
        if (d.Year() != year || d.Month() != month || d.Day() != day)
            FAIL() << "day " << n << " reads as " << d.ToInvariantString();
        // Moves the expected date by hand: after January 31 the day becomes 32, which exceeds 31,
        // so it turns into February 1. After December 31 the month reaches 13 and wraps to January
        // of the next year. The lengths come from DaysInMonth, which has its own test below.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

TEST(DateTimeTest, EveryDayConvertsBothWays) {
    // Two cycles of 146,097 days, 292,194 days in all.
    ExpectDaysFollowEachOther(1, 800);
    ExpectDaysFollowEachOther(9600, 9999);
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    // Divisible by 100 but not by 400, so not a leap year, while 2000 is divisible by 400 and is
    // one.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month or year outside the calendar answers 0 here rather than throwing as the constructor
    // does.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_EQ(DateTime::DaysInMonth(0, 1), 0);
}

TEST(DateTimeTest, InvalidFieldsThrow) {
    // Each row has a single field out of range, so a missing throw points to the check for that
    // field. February 29 appears for an ordinary year and for 1900, which fails only through the
    // century rule.
    const Fields invalid[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 0, 1, 0, 0, 0},  {2023, 13, 1, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2023, 4, 31, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},
        {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, -1, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60},
    };
    for (const auto& f : invalid)
        EXPECT_THROW(DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second), std::out_of_range)
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
}

TEST(DateTimeTest, ParseRefusesEverythingButTheExactForm) {
    const char* refused[] = {
        "",
        "01/01/2020",
        "1/1/2020 00:00:00",
        "01/01/2020 0:00:00",
        "01/01/20 00:00:00",
        "01/01/2020 00:00",
        " 01/01/2020 00:00:00",
        "01/01/2020 00:00:00 ",
        "01/01/2020 00:00:00Z",
        "01/01/2020 12:00:00 PM",
        "01/01/2020T00:00:00",
        "01-01-2020 00:00:00",
        "2020/01/01 00:00:00",
        "01/01/2020 00.00.00",
        "+1/01/2020 00:00:00",
        "01/-1/2020 00:00:00",
        "0a/01/2020 00:00:00",
        "00/10/2020 00:00:00",
        "13/01/2020 00:00:00",
        "01/00/2020 00:00:00",
        "01/32/2020 00:00:00",
        "04/31/2020 00:00:00",
        "02/29/2023 00:00:00",
        "02/29/1900 00:00:00",
        "02/30/2024 00:00:00",
        "01/01/0000 00:00:00",
        "01/01/2020 24:00:00",
        "01/01/2020 23:60:00",
        "01/01/2020 23:59:60",
        "garbage text here!!",
    };
    // The quotes in the message make a leading or trailing blank visible.
    for (const char* text : refused) EXPECT_FALSE(DateTime::TryParseInvariant(text).has_value()) << '"' << text << '"';
    // Embedded NUL at a separator position.
    EXPECT_FALSE(DateTime::TryParseInvariant(std::string("01/01/2020\0"
                                                         "00:00:00",
                                                         19))
                     .has_value());
}

TEST(DateTimeTest, DateAndAdding) {
    const DateTime moment(2025, 3, 7, 13, 4, 5);
    EXPECT_EQ(moment.Date(), DateTime(2025, 3, 7));
    EXPECT_EQ(moment.Date().AddDays(1), DateTime(2025, 3, 8));
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
    EXPECT_EQ(DateTime(2025, 1, 1).AddSeconds(-1), DateTime(2024, 12, 31, 23, 59, 59));
    // Fractions of a day count: half a day back from midnight is noon of the day before.
    EXPECT_EQ(DateTime(2025, 1, 1).AddDays(-0.5), DateTime(2024, 12, 31, 12, 0, 0));
    // 1.5 seconds times 10^7 is 15,000,000 ticks, so the half second must not be rounded away.
    EXPECT_EQ(DateTime(2025, 1, 1).AddSeconds(1.5).Ticks() - DateTime(2025, 1, 1).Ticks(), 15'000'000);
    EXPECT_EQ(DateTime(2025, 1, 1).AddTicks(-DateTime(2025, 1, 1).Ticks()), DateTime::MinValue);
    EXPECT_EQ(DateTime::MinValue.AddTicks(DateTime::MaxTicks), DateTime::MaxValue);
}

TEST(DateTimeTest, AddingOutOfRangeThrows) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddTicks(-1), std::out_of_range);
    // A plain signed sum would overflow int64_t here; the caller must get the exception, not a
    // wrapped date.
    EXPECT_THROW(DateTime(2000, 1, 1).AddTicks(std::numeric_limits<int64_t>::max()), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddTicks(std::numeric_limits<int64_t>::min()), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    // The product is far beyond int64_t, and converting such a double to an integer is undefined
    // in C++, so the range has to be judged before the conversion.
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(1e300), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(-1e300), std::out_of_range);
    // NaN compares false with every bound, so a check that only asks whether the value is too
    // small or too large would let it through.
    EXPECT_THROW(DateTime(2000, 1, 1).AddSeconds(nan), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddSeconds(inf), std::out_of_range);
}

TEST(DateTimeTest, Ordering) {
    EXPECT_LT(DateTime::MinValue, DateTime(2025, 3, 7));
    EXPECT_LT(DateTime(2025, 3, 7), DateTime(2025, 3, 7, 0, 0, 1));
    EXPECT_GE(DateTime(2025, 3, 8), DateTime(2025, 3, 7, 23, 59, 59));
    EXPECT_EQ(DateTime(2025, 3, 7), DateTime(2025, 3, 7, 0, 0, 0));
    // Day and month swapped: the same numbers in other places must not compare equal.
    EXPECT_NE(DateTime(2025, 3, 7), DateTime(2025, 7, 3));
}

}  // namespace
