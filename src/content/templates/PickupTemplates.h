#pragma once
#include <memory>

namespace Game::Scripts::Levels {
class ProbabilityObjectList;
}

namespace Content {

// The layer of the race's pick-ups ("Bonus"); the bikes ride on the default layer.
inline constexpr int kBonusLayer = 8;

// The race's pick-ups: a template "Pickup_<bonus>" per bonus kind, each a small trigger box carrying its Bonus,
// and a fresh weighted list over them (coins most often, the temporary bonuses rarely).
std::unique_ptr<Game::Scripts::Levels::ProbabilityObjectList> MakePickupList();

}  // namespace Content
