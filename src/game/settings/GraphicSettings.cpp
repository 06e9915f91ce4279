/*
 * Finds the current graphics settings and ties a change listener to the document that holds them.
 * The subscription keeps only a weak pointer, so it never extends the document's life.
 */
#include "game/settings/GraphicSettings.h"

#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressSE.h"
#include "game/common/playerprogress/PlayerProgressService.h"

namespace Game::Scripts::Settings {

Common::PlayerProgress::GraphicSettingsSE* CurrentGraphicSettings() {
    auto* progress = Common::GameContext::Progress();
    return progress ? &progress->GraphicSettings : nullptr;
}

bool GraphicSettingsSubscription::Subscribe(Listener listener) {
    Unsubscribe();
    auto* service = Common::GameContext::PlayerProgressService();
    std::shared_ptr<Common::PlayerProgress::PlayerProgressSE> document =
        service ? service->WeakProgress().lock() : nullptr;
    // The earlier subscription is already gone at this point, so a false result leaves no listener
    // attached.
    if (!document) return false;
    document->GraphicSettings.OnSettingsChanged += listener;
    m_document = document;
    m_listener = std::move(listener);
    return true;
}

void GraphicSettingsSubscription::Unsubscribe() {
    // Removal needs the same listener value that was added, hence the stored m_listener; calling
    // this again does nothing.
    if (auto document = m_document.lock()) document->GraphicSettings.OnSettingsChanged -= m_listener;
    m_document.reset();
    m_listener = Listener();
}

}  // namespace Game::Scripts::Settings
