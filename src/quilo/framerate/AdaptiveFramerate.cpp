/*
 * Picks the application's target frame rate and corrects it from measured work time. Update counts
 * a frame and starts a stopwatch, an end-of-frame routine stops it and adds the reading to
 * m_workTimePassed, and LateUpdate closes the window once the period is over: it adds the GPU
 * times, derives a work rate and hands it to RecalculateTargetFramerate. The instance set in Awake
 * gates Start, Update, LateUpdate and the focus handler, so a duplicate stays inert until it is
 * destroyed.
 */
#include "quilo/framerate/AdaptiveFramerate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameTimingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/PauseManager.h"

namespace Quilo {
namespace {

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string is cut at r.ptr. The shortest form of a
    // float fits easily into 40 characters.
    return std::string(buf, r.ptr);
}

// "{0:0.000}" and kin: a fixed number of decimals.
std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

int32_t RefreshRateHz() {
    // Displays can report fractions: 59.94 rounds to 60, where truncation would give 59 and cap
    // the target just below the base rate of 60.
    return static_cast<int32_t>(std::lround(Engine::Screen::CurrentResolution().refreshRateRatio.Value()));
}

bool MeasuringSuspended() {
    return Tavro::SceneManagement::SceneLoaderBase::IsLoadingLevel() || Tavro::AdsManager::IsDisplayedInterstitial() ||
           Tavro::AdsManager::IsDisplayedRewardedVideo() || Tavro::PauseManager::IsPaused();
}

}  // namespace

void AdaptiveFramerate::SetAutoCorrectOverTime(bool value) {
    if (value == m_autoCorrectOverTime) return;
    m_autoCorrectOverTime = value;
    if (!value) SetAutoFramerate();
}

void AdaptiveFramerate::SetUpdatePeriod(float value) { m_updatePeriod = std::max(value, kMinimumUpdatePeriod); }

void AdaptiveFramerate::Awake() {
    if (s_instance && s_instance.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void AdaptiveFramerate::OnDestroy() {
    // Only the registered instance clears the reference, so the end of a duplicate leaves the live
    // one in place.
    if (s_instance.Raw() == this) s_instance.Reset();
}

void AdaptiveFramerate::Start() {
    if (s_instance.Get() != this) return;  // a duplicate, going away at the end of the frame
    if (m_autoSelect) {
        SetAutoFramerate();
        return;
    }
    Engine::Application::SetTargetFrameRate(m_targetFramerate);
    // With the default multiplier of about 1.2 and a target of 30 the fixed step is 0.04 s, which
    // is 25 physics steps a second.
    if (m_changeFixedTimestamp)
        Engine::Time::SetFixedDeltaTime(m_fixedUpdateMultiplier / static_cast<float>(m_targetFramerate));
}

void AdaptiveFramerate::OnApplicationFocus(bool focused) {
    if (s_instance.Get() != this) return;
    // The refresh rate can have changed while the application was in the background. With
    // correction over time on it is not applied here, since that would overwrite the target
    // reached by measuring.
    if (focused && m_autoSelect && !m_autoCorrectOverTime) SetAutoFramerate();
}

void AdaptiveFramerate::Update() {
    if (s_instance.Get() != this || !m_autoCorrectOverTime) return;
    if (MeasuringSuspended()) {
        m_lastCheckTime += Engine::Time::UnscaledDeltaTime();  // the suspended time does not count
        return;
    }
    // At most one capture is pending. The routine does nothing but wait until the frame ends, so
    // the watch started below runs from here to that point.
    if (!m_capruteRoutine.IsRunning()) m_capruteRoutine = StartRoutine(CaptureFrameData());
    ++m_framesPassed;
    m_watch.Start();
}

Engine::Routine AdaptiveFramerate::CaptureFrameData() {
    co_await Engine::EndOfFrame{};
    Engine::FrameTimingManager::CaptureFrameTimings();
    m_watch.Stop();
    m_workTimePassed += m_watch.ElapsedSeconds();
    // Emptied after reading, so that the next frame's span is not added on top of this one.
    m_watch.Reset();
    m_capruteRoutine = {};
}

void AdaptiveFramerate::LateUpdate() {
    if (s_instance.Get() != this) return;
    double now = Engine::Time::TimeAsDouble();
    if (!m_autoCorrectOverTime) {
        // Moves the window's start along while the correction is off, so that switching it on
        // begins a full period and not one already overdue.
        m_lastCheckTime = now;
        m_framesPassed = 0;
        return;
    }
    double elapsed = now - m_lastCheckTime;
    if (!(elapsed > m_updatePeriod)) return;
    m_lastCheckTime += m_updatePeriod;  // one period at a time, so a late window catches up over frames

    // With no counted frames nothing is asked: a null buffer would ask how many records there are.
    std::vector<Engine::FrameTiming> timings(m_framesPassed);
    uint32_t filled =
        m_framesPassed > 0 ? Engine::FrameTimingManager::GetLatestTimings(m_framesPassed, timings.data()) : 0;
    // The record is in milliseconds, the sum in seconds. CPU and GPU time are added as if they ran
    // one after the other: 5 ms of each count as 10 ms, or 100 fps, which is a cautious estimate
    // when the two overlap.
    for (uint32_t i = 0; i < filled; ++i) m_workTimePassed += timings[i].gpuFrameTime / 1000.0;
    // Every counted frame's work is in m_workTimePassed, also when the device keeps fewer records than that.
    double frames = m_framesPassed;
    // The stopwatch runs on the engine's per-frame clock, so a frame's work can read 0: no rate was measured.
    bool measured = m_workTimePassed > 0.0;
    // Divides by the work time and not by the elapsed time, so that waiting for the current target
    // does not hide spare capacity: 300 frames with 3 s of work give 100 fps even if 10 s went by.
    double workFramerate = measured ? frames / m_workTimePassed : 0.0;

    if (LogAllowed()) {
        double rest = elapsed - m_workTimePassed;
        std::string message = "Stats for " + std::to_string(m_framesPassed) + " frames (captured in: " +
                              Fixed(elapsed, 3) + "s. interval: " + Fixed(m_updatePeriod, 3) + "s.):";
        message += "\nWork time: " + Fixed(m_workTimePassed, 3) + "s. (" +
                   Fixed(m_workTimePassed / elapsed * 100.0, 2) + "% total)";
        message += "\nRest time: " + Fixed(rest, 3) + "s. (" + Fixed(rest / elapsed * 100.0, 2) + "% total)";
        message += "\nAverage work framerate: " + Fixed(workFramerate, 3) + " fps";
        message += "\nActual average framerate: " + Fixed(frames / elapsed, 3) + " fps";
        Engine::Log::Info(message, this);
    }

    if (measured) RecalculateTargetFramerate(static_cast<float>(workFramerate));
    m_workTimePassed = 0.0;
    m_framesPassed = 0;
}

void AdaptiveFramerate::SetAutoFramerate() {
    int32_t rate = RefreshRateHz();
    int32_t current = Engine::Application::TargetFrameRate();
    // The fixed step is written only along with a new target; if the target already matches the
    // refresh rate, both stay as they are.
    if (rate == current) return;
    if (LogAllowed())
        Engine::Log::Info("Automatically changed target framerate from " + std::to_string(current) + " to " +
                          std::to_string(rate));
    Engine::Application::SetTargetFrameRate(rate);
    if (m_changeFixedTimestamp) SetFixedDeltaTime(m_fixedUpdateMultiplier / static_cast<float>(rate));
}

void AdaptiveFramerate::RecalculateTargetFramerate(float averageFramerate) {
    std::sort(m_baseFramerates.begin(), m_baseFramerates.end());
    int32_t current = Engine::Application::TargetFrameRate();
    int32_t chosen = 0;
    bool found = false;
    for (int32_t rate : m_baseFramerates) {
        // The rates are in ascending order, so the last match is the largest. From a target of 60,
        // a work rate of 130 passes 75, 90 and 120 and picks 120; at exactly 120 the strict
        // comparison stops at 90.
        if (static_cast<float>(rate) < averageFramerate && rate > current) {
            chosen = rate;
            found = true;
        }
    }
    // A work rate below the current target ends here too: slow frames alone do not lower the
    // target.
    if (!found) return;
    // The cap follows the choice, so it can also bring the target down: with a current target of
    // 90 and a choice of 120, a 60 Hz display gives 60.
    chosen = std::min(chosen, RefreshRateHz());
    if (chosen == current) return;
    if (LogAllowed())
        Engine::Log::Info("Automatically changed target framerate from " + std::to_string(current) + " to " +
                          std::to_string(chosen) + ".");
    Engine::Application::SetTargetFrameRate(chosen);
    if (m_changeFixedTimestamp) SetFixedDeltaTime(m_fixedUpdateMultiplier / static_cast<float>(chosen));
}

void AdaptiveFramerate::SetFixedDeltaTime(float value) {
    if (LogAllowed())
        Engine::Log::Info("Automatically changed fixed delta time from " + FloatText(Engine::Time::FixedDeltaTime()) +
                          " to " + FloatText(value) + ".");
    Engine::Time::SetFixedDeltaTime(value);
}

}  // namespace Quilo
