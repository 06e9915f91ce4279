#pragma once
#include <cstdint>
#include <memory>

#include "engine/events/Action.h"
#include "game/settings/SettingEnum.h"

namespace Game::Scripts::Common::PlayerProgress {
class GraphicSettingsSE;
struct PlayerProgressSE;
}  // namespace Game::Scripts::Common::PlayerProgress

namespace Game::Scripts::Settings {

// The graphics settings of the progress document the game context holds now; null without a context or a
// document. Look it up on each use and keep no pointer: the service replaces the document when it initializes.
Common::PlayerProgress::GraphicSettingsSE* CurrentGraphicSettings();

// A change listener on the graphics settings, taken off the very document it was added to, even after the
// context moved to another document or lost its service. Once that document is gone, its listeners went with it.
class GraphicSettingsSubscription {
public:
    using Listener = Engine::Action<SettingEnum, int32_t>;

    GraphicSettingsSubscription() = default;
    GraphicSettingsSubscription(const GraphicSettingsSubscription&) = delete;
    GraphicSettingsSubscription& operator=(const GraphicSettingsSubscription&) = delete;
    ~GraphicSettingsSubscription() { Unsubscribe(); }

    // Adds the listener to the current document, after taking off the one added before; false without a document.
    bool Subscribe(Listener listener);
    void Unsubscribe();

private:
    std::weak_ptr<Common::PlayerProgress::PlayerProgressSE> m_document;
    Listener m_listener;
};

}  // namespace Game::Scripts::Settings
