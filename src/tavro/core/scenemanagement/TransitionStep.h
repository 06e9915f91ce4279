#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Tavro::SceneManagement {

// The moments of a transition that the scene loader announces, in the order a switch passes them.
enum class TransitionStep : int32_t {
    FadeBegins = 0,      // the darkening is asked of the fade screen
    ScreenObscured = 1,  // the screen is dark
    OffersAsked = 2,     // the scene offers have answered
    LoadStarted = 3,     // the scene load has begun
    Activated = 4,       // the target is the active scene
    ScreenClearing = 5,  // the clearing begins; the loader is freed right after
    Ended = 6,           // the screen is clear again
};

constexpr auto EnumEntries(TransitionStep) {
    return std::to_array<std::pair<TransitionStep, std::string_view>>({
        {TransitionStep::FadeBegins, "FadeBegins"},
        {TransitionStep::ScreenObscured, "ScreenObscured"},
        {TransitionStep::OffersAsked, "OffersAsked"},
        {TransitionStep::LoadStarted, "LoadStarted"},
        {TransitionStep::Activated, "Activated"},
        {TransitionStep::ScreenClearing, "ScreenClearing"},
        {TransitionStep::Ended, "Ended"},
    });
}

}  // namespace Tavro::SceneManagement
