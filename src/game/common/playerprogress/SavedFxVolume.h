#pragma once

namespace Game::Scripts::Common::PlayerProgress {

// The effects volume of the saved audio settings; 1 while there is no progress document.
float SavedFxVolume();

}  // namespace Game::Scripts::Common::PlayerProgress
