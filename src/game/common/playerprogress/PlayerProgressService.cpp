/*
 * Keeps the player-progress document in memory and stores it as JSON text in the preferences.
 * Initialize loads the document or creates a default one; Save does nothing while there is none.
 * Scene changes, loss of focus and quitting all lead to Save, the first through a subscription
 * held from Awake to OnDestroy.
 */
#include "game/common/playerprogress/PlayerProgressService.h"

#include <string>
#include <vector>

#include "engine/events/Action.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/scenes/SceneManager.h"

namespace Game::Scripts::Common::PlayerProgress {

void PlayerProgressService::Awake() {
    Engine::SceneManager::activeSceneChanged().Add(
        Engine::Action<Engine::Scene, Engine::Scene>::Bind(this, &PlayerProgressService::OnActiveSceneChanged));
}

void PlayerProgressService::OnDestroy() {
    // Bound to the same object and method as in Awake, so that it matches the handler added there.
    Engine::SceneManager::activeSceneChanged().Remove(
        Engine::Action<Engine::Scene, Engine::Scene>::Bind(this, &PlayerProgressService::OnActiveSceneChanged));
}

void PlayerProgressService::Initialize() {
    // Cleared first, so it ends up true only if this call parses a stored document.
    m_loadedFromStore = false;
    if (Engine::Prefs::HasKey(PREFS_KEY)) {
        std::string text = Engine::Prefs::GetString(PREFS_KEY);
        try {
            // Parsed into a separate object that replaces m_progress only on success, so an
            // exception midway cannot leave a half-filled document in use.
            auto progress = std::make_unique<PlayerProgressSE>();
            std::vector<std::string> mismatched;
            Engine::JsonFields::FromJsonOverwrite(text, *progress, &mismatched);
            m_progress = std::move(progress);
            m_loadedFromStore = true;
            if (!mismatched.empty()) {
                // The next save writes the defaults over them: the text as it was is kept.
                std::string names;
                for (const auto& name : mismatched) names += (names.empty() ? "" : ", ") + name;
                Engine::Log::Error(std::string("PlayerProgressService: the stored document under \"") + PREFS_KEY +
                                       "\" has members of the wrong type, which were reset: " +
                                       Engine::Log::Excerpt(names) + "; the document as it was is kept under \"" +
                                       UNREADABLE_KEY + "\".",
                                   this);
                // Uses the text read at the start, not the parsed document, in which the
                // mismatched members have already been reset.
                Engine::Prefs::SetString(UNREADABLE_KEY, text);
            }
            return;
        } catch (const std::exception& e) {
            // Keep the unreadable text so nothing is lost, and start from a default document.
            Engine::Log::Error(std::string("PlayerProgressService: the stored document under \"") + PREFS_KEY +
                                   "\" is unreadable (" + e.what() + "); it is kept under \"" + UNREADABLE_KEY +
                                   "\" and a new document is used.",
                               this);
            Engine::Prefs::SetString(UNREADABLE_KEY, text);
        }
    }
    // Reached when nothing is stored and also after a failed parse; m_loadedFromStore is false in
    // both cases.
    m_progress = std::make_shared<PlayerProgressSE>();
}

void PlayerProgressService::Save() {
    if (!m_progress) return;
    Engine::Prefs::SetString(PREFS_KEY, Engine::JsonFields::ToJson(*m_progress));
    Engine::Prefs::Save();
}

void PlayerProgressService::OnActiveSceneChanged(Engine::Scene, Engine::Scene) { Save(); }

// Mobile systems can end an application in the background without a quit call, so progress is
// saved as soon as focus is lost.
void PlayerProgressService::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void PlayerProgressService::OnApplicationQuit() { Save(); }

}  // namespace Game::Scripts::Common::PlayerProgress
