#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scenes/Scene.h"
#include "game/common/playerprogress/PlayerProgressSE.h"

namespace Game::Scripts::Common::PlayerProgress {

// Owns the live progress document: loaded once at start-up, saved (and the preferences store flushed) at every
// change of the active scene, at focus loss and at quit.
class PlayerProgressService : public Engine::Behaviour {
public:
    static constexpr const char* PREFS_KEY = "PlayerProgress";
    // Where an unreadable stored document is kept before a default one replaces it.
    static constexpr const char* UNREADABLE_KEY = "PlayerProgress.unreadable";

    PlayerProgressSE* Progress() const { return m_progress.get(); }
    // Reads as expired once the document is replaced or the service is destroyed.
    std::weak_ptr<PlayerProgressSE> WeakProgress() const { return m_progress; }
    // True when the document came from the store, false when it is new.
    bool LoadedFromStore() const { return m_loadedFromStore; }

    void Initialize();
    void Save();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);

    std::shared_ptr<PlayerProgressSE> m_progress;  // shared only to hand out weak handles
    bool m_loadedFromStore = false;
};

}  // namespace Game::Scripts::Common::PlayerProgress
