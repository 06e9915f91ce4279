/*
 * Answers UTC and local time from the system clock or, once SetFixed has stored one, from a fixed
 * moment with its own offset. Readers and setters share one mutex-guarded state, and local time is
 * UTC plus the offset.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Engine {
namespace {
// Ticks from 0001-01-01 to 1970-01-01, 719,162 days of 864,000,000,000 ticks each; added to a
// count since 1970 it gives DateTime ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct ClockState {
    std::mutex mutex;
    std::optional<DateTime> fixedUtc;
    int64_t fixedOffset = 0;
};
ClockState& S() {
    static ClockState s;
    return s;
}

int64_t SystemOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int64_t>(local.tm_gmtoff);
}
}  // namespace

DateTime Clock::UtcNow() {
    {
        std::lock_guard lock(S().mutex);
        if (S().fixedUtc) return *S().fixedUtc;
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(kUnixEpochTicks + ticks);
}

int64_t Clock::UtcOffsetSeconds() {
    {
        std::lock_guard lock(S().mutex);
        if (S().fixedUtc) return S().fixedOffset;
    }
    return SystemOffset();
}

// Both calls lock the mutex themselves, so holding it here would deadlock: std::mutex is not
// recursive.
DateTime Clock::Now() { return UtcNow().AddSeconds(static_cast<double>(UtcOffsetSeconds())); }

void Clock::SetFixed(DateTime utcNow, int64_t utcOffsetSeconds) {
    std::lock_guard lock(S().mutex);
    S().fixedUtc = utcNow;
    S().fixedOffset = utcOffsetSeconds;
}

void Clock::Advance(double seconds) {
    std::lock_guard lock(S().mutex);
    // Without a fixed moment this does nothing; the system clock is not shifted.
    if (S().fixedUtc) S().fixedUtc = S().fixedUtc->AddSeconds(seconds);
}

void Clock::UseSystem() {
    std::lock_guard lock(S().mutex);
    S().fixedUtc.reset();
    S().fixedOffset = 0;
}

}  // namespace Engine
