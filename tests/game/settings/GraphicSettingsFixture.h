/*
 * Gives the settings tests a booted game context whose progress document already holds chosen
 * graphics settings. Boot writes the document to the preferences and then creates the context and
 * its progress service. After that the tests reach the live settings through the context and can
 * record the changes raised on them.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Prefs.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/settings/SettingEnum.h"
#include "support/EngineFixture.h"

namespace SettingsTests {

using Game::Scripts::Settings::SettingEnum;
using Change = std::pair<SettingEnum, int32_t>;

// The boot objects over a progress document that holds the given graphics settings.
class GraphicSettingsTest : public TestSupport::EngineTest {
protected:
    // The document goes into the preferences under the service's own key before the service
    // exists, so the stored values are there for it to load.
    void Boot(const std::vector<Change>& stored = {}) {
        Game::Scripts::Common::PlayerProgress::PlayerProgressSE document;
        for (const auto& [key, value] : stored) document.GraphicSettings.SetSetting(key, value);
        Engine::Prefs::SetString(Game::Scripts::Common::PlayerProgress::PlayerProgressService::PREFS_KEY,
                                 Engine::JsonFields::ToJson(document));
        // Stays open until the function returns, so the context has its service by the time the
        // scope closes.
        Engine::Application::BuildScope scope;
        auto* systems = Engine::GameObject::Create("Systems");
        auto* context = systems->AddComponent<Game::Scripts::Common::GameContext>();
        context->m_playerProgressService =
            systems->AddComponent<Game::Scripts::Common::PlayerProgress::PlayerProgressService>();
    }
    // Looked up through the context on each call, so it follows the document in use now; Boot must
    // have run.
    Game::Scripts::Common::PlayerProgress::GraphicSettingsSE& Settings() {
        return Game::Scripts::Common::GameContext::Progress()->GraphicSettings;
    }
    // Every change raised from now on, in order.
    std::vector<Change>& RecordChanges() {
        // The listener stays subscribed and writes into this fixture, so a second call would
        // record each change twice.
        Settings().OnSettingsChanged += [this](SettingEnum key, int32_t value) { changes.emplace_back(key, value); };
        return changes;
    }

    std::vector<Change> changes;
};

}  // namespace SettingsTests
