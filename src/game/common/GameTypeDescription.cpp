/*
 * Looks up a fixed description text by game type.
 */
#include "game/common/GameTypeDescription.h"

#include <map>

namespace Game::Scripts::Common {
namespace {
// Built during static initialisation, so static initialisers in other files must not rely on it.
const std::map<Levels::GameType, std::string> _gameTypeDescription = {
    {Levels::GameType::OneDeadGoOut,
     "Compete with other players, be careful, one accident and you lose. Good luck!"},
    {Levels::GameType::Infinite, "Compete with other players, overtake cars and try to stay first. Good luck!"},
};
}  // namespace

std::string GameTypeDescription::GetDescription(Levels::GameType type) {
    auto it = _gameTypeDescription.find(type);
    return it == _gameTypeDescription.end() ? std::string() : it->second;
}

}  // namespace Game::Scripts::Common
