// The boot template "Systems": the game context with the services it points at, the wallet's quest relay and the
// touch cache.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/boot/TouchesCache.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/gamequestsmodule/DailyQuestsEntryPoint.h"
#include "game/inventory/InventoryManager.h"
#include "game/questsmodule/questsimplementations/currency/CurrencySpendingMediator.h"

namespace Content {
namespace {

// Puts the context and its services on one object, so the raw pointers the context holds refer to
// its own siblings and share their lifetime.
Engine::GameObject* BuildSystems() {
    using namespace Game::Scripts;
    auto* root = Engine::GameObject::Create("Systems");
    // Added before the services exist, so its four pointers are filled in only below, after the
    // components have been created; code running while they are added can't rely on them.
    auto* context = root->AddComponent<Common::GameContext>();
    auto* progress = root->AddComponent<Common::PlayerProgress::PlayerProgressService>();
    auto* currency = root->AddComponent<Currency::CurrencyManager>();
    // No pointer is kept, as the context isn't given one for this component.
    root->AddComponent<Game::QuestsModule::Scripts::QuestsImplementations::Currency::CurrencySpendingMediator>();
    auto* inventory = root->AddComponent<Inventory::InventoryManager>();
    auto* quests = root->AddComponent<Game::GameQuestsModule::Scripts::DailyQuestsEntryPoint>();
    context->m_playerProgressService = progress;
    context->m_currencyManager = currency;
    context->m_inventoryManager = inventory;
    context->m_dailyQuestsEntryPoint = quests;

    auto* touches = Engine::GameObject::Create("TouchesCache");
    // Parenting ties the touch cache to the root, so it is carried and destroyed with it.
    touches->transform()->SetParent(root->transform());
    touches->AddComponent<Marwendi::TouchesCache>();
    return root;
}

const Engine::TemplateRegistration s_systems("Systems", &BuildSystems);

}  // namespace
}  // namespace Content
