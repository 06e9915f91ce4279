#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/DateTime.h"

namespace Engine {

// The wall clock and the local time zone; tests pin and move them.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now();  // local time
    static int64_t UtcOffsetSeconds();

    static void SetFixed(DateTime utcNow, int64_t utcOffsetSeconds = 0);
    static void Advance(double seconds);
    static void UseSystem();
};

}  // namespace Engine
