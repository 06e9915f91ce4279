/*
 * Gives static access to the services wired into the one context object, and starts two of them
 * when that object becomes the instance. A service getter returns null when its reference is
 * unset. The asset provider and the buffer flags live in function-local statics instead, so they
 * need no context and outlast any one of them.
 */
#include "game/common/GameContext.h"

#include "engine/io/Log.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/inventory/InventoryManager.h"

namespace Game::Scripts::Common {
namespace {
// Built on first use, with the resource provider as the default.
std::shared_ptr<AssetsManagement::IAssetProvider>& Provider() {
    static std::shared_ptr<AssetsManagement::IAssetProvider> provider =
        std::make_shared<AssetsManagement::ResourceAssetProvider>();
    return provider;
}
Common::BufferData& Buffer() {
    static Common::BufferData data;
    return data;
}
}  // namespace

PlayerProgress::PlayerProgressService* GameContext::PlayerProgressService() {
    auto* ctx = Instance();
    return ctx ? ctx->m_playerProgressService.Get() : nullptr;
}

PlayerProgress::PlayerProgressSE* GameContext::Progress() {
    auto* service = PlayerProgressService();
    return service ? service->Progress() : nullptr;
}

Currency::CurrencyManager* GameContext::CurrencyManager() {
    return HasInstance() ? Instance()->m_currencyManager.Get() : nullptr;
}

Inventory::InventoryManager* GameContext::InventoryManager() {
    return HasInstance() ? Instance()->m_inventoryManager.Get() : nullptr;
}

Common::GameState* GameContext::GameState() { return HasInstance() ? Instance()->m_gameState : nullptr; }

Netcode::IMultiplayerManager* GameContext::MultiplayerManager() {
    return HasInstance() ? Instance()->m_multiplayerManager.TypedObject() : nullptr;
}

// The pointer is borrowed: SetAssetProvider drops the share held here in the old provider, so
// fetch it again rather than caching it.
AssetsManagement::IAssetProvider* GameContext::AssetProvider() { return Provider().get(); }
void GameContext::SetAssetProvider(std::shared_ptr<AssetsManagement::IAssetProvider> provider) {
    Provider() = std::move(provider);
}
// A live reference: writes through it change the shared flags, as GameUtils does when leaving a
// race.
Common::BufferData& GameContext::BufferData() { return Buffer(); }
void GameContext::SetBufferData(const Common::BufferData& data) { Buffer() = data; }

void GameContext::OnInstanceAssigned() {
    // The daily quests read the progress document, so it loads first; without it they do not start.
    auto* progress = m_playerProgressService.Get();
    if (progress)
        progress->Initialize();
    else
        Engine::Log::Error("GameContext: no player-progress service is set.", this);
    // A missing progress service was already logged above, so in that case the quests are skipped
    // without a second message.
    auto* quests = m_dailyQuestsEntryPoint.Get();
    if (!quests)
        Engine::Log::Error("GameContext: no daily-quests entry point is set.", this);
    else if (progress)
        quests->Initialize();
}

}  // namespace Game::Scripts::Common
