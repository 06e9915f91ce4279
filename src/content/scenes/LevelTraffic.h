#pragma once
#include <memory>
#include <vector>

namespace Game::Scripts::Traffic {
class RoadLayout;
class TrafficController;
}  // namespace Game::Scripts::Traffic

namespace Content::Levels {

struct LevelRoad;

// The traffic's lane tables of a map: first the road as built (a two-way road's left lanes run against the
// path), then, on a two-way road, the same lanes all running along it. Each lane's cruise speeds suit the
// scenery (city slow, highway fast) and rise from the outer lanes to the inner ones of its direction.
std::vector<std::unique_ptr<Game::Scripts::Traffic::RoadLayout>> TrafficLayouts(const LevelRoad& level);

}  // namespace Content::Levels
