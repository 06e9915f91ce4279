#pragma once

namespace Game::Scripts::Common::PlayerProgress {
class GraphicSettingsSE;
}

namespace Game::Scripts::Settings {

// The registered game context's graphics settings, looked up on each use since the document outlives no run;
// null without a context.
Common::PlayerProgress::GraphicSettingsSE* CurrentGraphicSettings();

}  // namespace Game::Scripts::Settings
