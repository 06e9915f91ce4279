/*
 * Counts down by comparing the clock with a stored start: the time left is m_deltaTime minus the
 * time since m_timestamp, so no counter is decremented. Update moves the start forward while
 * paused, refreshes the text when the seconds component changes and calls Finish once nothing is
 * left. A new timer needs both SetTime with a positive span and Play before it runs.
 */
#include "game/ui/SimpleTimer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

namespace Game::Scripts::UI {

namespace {

using TimeSpan = Common::ITimer::TimeSpan;

constexpr int64_t kTicksPerSecond = Engine::DateTime::TicksPerSecond;

void AppendPadded(std::string& out, int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The custom time-span format: d, h, m and s fields (hours 0 to 23, no sign), f for fractions of a second,
// a backslash escapes the next character, quotes enclose literal text, anything else is copied.
std::string FormatSpan(TimeSpan span, const std::string& format) {
    int64_t ticks = std::llabs(span.count());
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\\') {
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string::npos) end = format.size();
            out.append(format, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A run of one letter is a single field, and its length is the minimum width: 7 hours
        // print as 07 for hh and as 7 for h.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            // Days do not wrap, while hours do, so 25 hours under hh alone print as 01.
            case 'd': AppendPadded(out, ticks / Engine::DateTime::TicksPerDay, run); break;
            case 'h': AppendPadded(out, ticks / Engine::DateTime::TicksPerHour % 24, std::min<size_t>(run, 2)); break;
            case 'm': AppendPadded(out, ticks / Engine::DateTime::TicksPerMinute % 60, std::min<size_t>(run, 2)); break;
            case 's': AppendPadded(out, ticks / kTicksPerSecond % 60, std::min<size_t>(run, 2)); break;
            case 'f': {
                size_t digits = std::min<size_t>(run, 7);
                int64_t fraction = ticks % kTicksPerSecond;
                // Drops the digits not asked for, without rounding: for ff, a fraction of 9876543
                // ticks is divided by ten five times and prints as 98.
                for (size_t k = digits; k < 7; ++k) fraction /= 10;
                AppendPadded(out, fraction, digits);
                break;
            }
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

// Truncated toward zero, so it reads 0 from +1 s to -1 s.
int64_t SecondsComponent(TimeSpan span) { return span.count() / kTicksPerSecond % 60; }

}  // namespace

void SimpleTimer::SetTime(TimeSpan span) {
    m_timestamp = Engine::Clock::Now();
    m_deltaTime = span;
    // Clears the flag but never sets it. A span of zero or less on a running timer leaves it
    // unfinished, so the next unpaused Update ends it and raises the event.
    m_finished = m_finished && span.count() <= 0;
    RefreshText(GetTimeLeft());
}

void SimpleTimer::Play() {
    if (!m_paused) return;
    m_paused = false;
    // The argument is the new paused state: false here, true from Pause.
    m_stateChangedEvent.Raise(false);
}

void SimpleTimer::Pause() {
    if (m_paused) return;
    m_paused = true;
    m_stateChangedEvent.Raise(true);
}

void SimpleTimer::Finish() {
    if (m_finished) return;
    m_finished = true;
    m_finishedEvent.Raise();
    RefreshText(TimeSpan{0});
}

SimpleTimer::TimeSpan SimpleTimer::GetTimeLeft() const {
    return m_deltaTime - TimeSpan{Engine::Clock::Now().Ticks() - m_timestamp.Ticks()};
}

void SimpleTimer::Update() {
    if (m_finished) return;
    if (m_paused) {
        // Offsets the clock's advance, so the difference in GetTimeLeft holds still; without it
        // the paused time would be missing after Play.
        m_timestamp = m_timestamp.AddSeconds(Engine::Time::DeltaTime());
        return;
    }
    TimeSpan timeLeft = GetTimeLeft();
    // Below zero the cast wraps, -3 becoming 253; the result is only compared for a change, never
    // shown.
    auto second = static_cast<uint8_t>(SecondsComponent(timeLeft));
    if (second != m_secondCached) {
        m_secondCached = second;
        RefreshText(timeLeft);
    }
    // Ends in the first frame without time left: waiting for the shown seconds to change would end a second late.
    if (timeLeft.count() <= 0) Finish();
}

void SimpleTimer::RefreshText(TimeSpan timeLeft) {
    if (auto* text = m_timeLeftText.Get()) text->SetText(FormatSpan(timeLeft, m_timeFormat));
}

}  // namespace Game::Scripts::UI
