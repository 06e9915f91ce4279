/*
 * Packs a UTC moment and a kind flag into 64 bits, and unpacks such a value into a date, shifting
 * it by the given offset when the local bit is set.
 */
#include "engine/core/DateTimeCodec.h"

namespace Engine {
namespace {

constexpr uint64_t kLocalKind = 0x8000000000000000ull;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
// 2^62, one more than the largest value the tick bits can hold.
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;

}  // namespace

int64_t DateTimeCodec::ToLocalBinary(const DateTime& utc) {
    return static_cast<int64_t>((static_cast<uint64_t>(utc.Ticks()) & kTicksMask) | kLocalKind);
}

std::optional<DateTime> DateTimeCodec::FromBinary(int64_t binary, int64_t utcOffsetSeconds) {
    auto bits = static_cast<uint64_t>(binary);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((bits & kLocalKind) != 0) {
        // UTC moments before year 1 were stored wrapped below the ceiling.
        if (ticks > kTicksCeiling - DateTime::TicksPerDay) ticks -= kTicksCeiling;
        // A moment one hour before year 1 unwraps to -36,000,000,000 ticks; an offset of 7,200 s
        // lifts it to 36,000,000,000, which is 01:00 on the first day. The range is therefore
        // checked only after the shift.
        ticks += utcOffsetSeconds * DateTime::TicksPerSecond;
    }
    if (ticks < 0 || ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks);
}

}  // namespace Engine
