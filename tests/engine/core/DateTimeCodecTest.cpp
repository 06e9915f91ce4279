#include "engine/core/DateTimeCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using Engine::DateTime;
using Engine::DateTimeCodec;

TEST(DateTimeCodecTest, ALocalDateIsItsUtcMomentUnderTheLocalKindBits) {
    // 638397614450000000 ticks - 2^63.
    EXPECT_EQ(DateTimeCodec::ToLocalBinary(DateTime(2024, 1, 2, 3, 4, 5)), -8584974422404775808);
    EXPECT_EQ(DateTimeCodec::FromBinary(-8584974422404775808, 3 * 3600), DateTime(2024, 1, 2, 6, 4, 5));
    EXPECT_EQ(DateTimeCodec::FromBinary(-8584974422404775808, -5 * 3600), DateTime(2024, 1, 1, 22, 4, 5));
}

TEST(DateTimeCodecTest, ReadsEveryKindAndRefusesWhatIsNoDate) {
    struct Case {
        int64_t binary;
        std::optional<DateTime> date;
    };
    const Case cases[] = {
        {638397614450000000, DateTime(2024, 1, 2, 3, 4, 5)},                          // unspecified: as it is
        {638397614450000000 | 0x4000000000000000, DateTime(2024, 1, 2, 3, 4, 5)},     // UTC: as it is
        {DateTimeCodec::ToLocalBinary(DateTime::MinValue), DateTime(1, 1, 1, 1, 0, 0)},  // moved by the offset
        {4611686018427387903, std::nullopt},                                           // past the calendar
    };
    for (const auto& c : cases) EXPECT_EQ(DateTimeCodec::FromBinary(c.binary, 3600), c.date) << c.binary;
    // A local midnight of year 1 an hour east of UTC is a UTC moment before year 1, stored wrapped below 2^62.
    EXPECT_EQ(DateTimeCodec::FromBinary(static_cast<int64_t>(0xC000000000000000ull - 36'000'000'000ull), 3600),
              DateTime(1, 1, 1, 0, 0, 0));
}

}  // namespace
