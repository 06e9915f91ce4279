#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/assetsmanagement/ResourceAssetProvider.h"
#include "game/common/BufferData.h"
#include "game/common/GameState.h"
#include "game/common/Singleton.h"
#include "game/netcode/IMultiplayerManager.h"
#include "game/utils/EngineObjectReference.h"

namespace Game::Scripts::Currency {
class CurrencyManager;
}
namespace Game::Scripts::Inventory {
class InventoryManager;
}
namespace Game::GameQuestsModule::Scripts {
class DailyQuestsEntryPoint;
}

namespace Game::Scripts::Common {

namespace PlayerProgress {
class PlayerProgressService;
struct PlayerProgressSE;
}  // namespace PlayerProgress

// The game's service locator, on the boot template for the whole run.
class GameContext : public Singleton<GameContext> {
public:
    // Callers use it only while a context is registered (the boot template guarantees one).
    static PlayerProgress::PlayerProgressService* PlayerProgressService();
    // The service's live document; null without the service.
    static PlayerProgress::PlayerProgressSE* Progress();
    static Currency::CurrencyManager* CurrencyManager();
    static Inventory::InventoryManager* InventoryManager();
    static Common::GameState* GameState();
    static Netcode::IMultiplayerManager* MultiplayerManager();
    static AssetsManagement::IAssetProvider* AssetProvider();
    static void SetAssetProvider(std::shared_ptr<AssetsManagement::IAssetProvider> provider);
    static Common::BufferData& BufferData();
    static void SetBufferData(const Common::BufferData& data);

    // Editor-set references.
    Utils::EngineObjectReference<Netcode::IMultiplayerManager> m_multiplayerManager;
    Engine::Ref<Inventory::InventoryManager> m_inventoryManager;
    Engine::Ref<Currency::CurrencyManager> m_currencyManager;
    Engine::Ref<PlayerProgress::PlayerProgressService> m_playerProgressService;
    Engine::Ref<GameQuestsModule::Scripts::DailyQuestsEntryPoint> m_dailyQuestsEntryPoint;

protected:
    void OnInstanceAssigned() override;

private:
    Common::GameState* m_gameState = nullptr;  // nothing assigns it
};

}  // namespace Game::Scripts::Common
