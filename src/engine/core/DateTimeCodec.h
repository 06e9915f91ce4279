#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/DateTime.h"

namespace Engine {

// The signed 64-bit binary form of a date: the top two bits give the kind (00 unspecified, 01 UTC, 1x local),
// the low 62 bits the ticks; a local date stores its UTC moment.
class DateTimeCodec {
public:
    // The binary form of the local date at the UTC moment utc.
    static int64_t ToLocalBinary(const DateTime& utc);
    // The date a binary form names, a local one moved to the given offset from UTC; none when it names no
    // date of the calendar.
    static std::optional<DateTime> FromBinary(int64_t binary, int64_t utcOffsetSeconds);
};

}  // namespace Engine
