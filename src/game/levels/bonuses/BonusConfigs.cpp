/*
 * Builds the bonus table once and finds configurations in it by a linear search over the type.
 */
#include "game/levels/bonuses/BonusConfigs.h"

#include <memory>
#include <vector>

namespace Game::Scripts::Levels {
namespace {

// Pointers to the base let both concrete classes share one table; the number is the duration in
// seconds, so NoTraffic lasts 10 and MaxPower 3.
std::vector<std::unique_ptr<BonusConfig>> BuildTable() {
    std::vector<std::unique_ptr<BonusConfig>> table;
    table.push_back(std::make_unique<InstantBonusConfig>(BonusType::Points500));
    table.push_back(std::make_unique<InstantBonusConfig>(BonusType::Points1500));
    table.push_back(std::make_unique<TemporaryBonusConfig>(BonusType::NoTraffic, 10.0f));
    table.push_back(std::make_unique<TemporaryBonusConfig>(BonusType::DoublePoints, 5.0f));
    table.push_back(std::make_unique<TemporaryBonusConfig>(BonusType::MaxPower, 3.0f));
    table.push_back(std::make_unique<TemporaryBonusConfig>(BonusType::FastMotion, 6.0f));
    table.push_back(std::make_unique<TemporaryBonusConfig>(BonusType::SlowMotion, 6.0f));
    return table;
}

}  // namespace

const BonusConfig* BonusConfigs::GetBonusConfigOrNull(BonusType type) {
    // Built on the first call and not changed afterwards, so the returned pointers stay valid
    // until the program shuts down.
    static const auto table = BuildTable();
    for (const auto& config : table)
        if (config->BonusType() == type) return config.get();
    return nullptr;
}

}  // namespace Game::Scripts::Levels
