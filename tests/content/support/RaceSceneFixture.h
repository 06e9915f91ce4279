#pragma once
#include <string>

#include <gtest/gtest.h>

#include "content/support/RoadSceneFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/common/GameContext.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/ui/LevelView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewManager.h"
#include "game/vehicles/SplinePlayerMotorcycle.h"

namespace ContentTests {

// A level scene with the game's run-wide systems (a fresh progress document and wallet) kept across the load.
class RaceSceneTest : public ContentTests::RoadSceneTest {
protected:
    void BootSystems(bool steeringChosen) {
        auto* systems = Engine::Resources::Instantiate("Systems");
        ASSERT_NE(systems, nullptr);
        Engine::Object::DontDestroyOnLoad(systems);
        Runner().Step();
        auto* service = Game::Scripts::Common::GameContext::PlayerProgressService();
        ASSERT_NE(service, nullptr);
        progress = service->Progress();
        ASSERT_NE(progress, nullptr);
        progress->GameSettings.IsSteeringSelectedFirstTime = steeringChosen;
    }
    // Loads the level and runs until its start sequence has ended; it waits for the traffic's pool, which is
    // built one car per frame.
    void StartRace(const std::string& scene) {
        LoadRoadScene(scene);
        level = Game::Scripts::Levels::LevelController::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(Runner().RunUntil([&] { return level->startSequence().IsCompleted(); }, 400));
        ASSERT_FALSE(level->startSequence().IsFaulted());
        bike = dynamic_cast<Game::Scripts::Vehicles::SplinePlayerMotorcycle*>(level->GetActivePlayer());
        ASSERT_NE(bike, nullptr);
    }
    Game::Scripts::ScreenViews::ScreenView* CurrentView() const {
        return level->m_view->m_screenViewManager->currentView();
    }
    static int32_t Wallet() {
        return Game::Scripts::Common::GameContext::CurrencyManager()->GetCurrency(Game::Scripts::Currency::CurrencyType::Coins);
    }

    Game::Scripts::Common::PlayerProgress::PlayerProgressSE* progress = nullptr;
    Game::Scripts::Levels::LevelController* level = nullptr;
    Game::Scripts::Vehicles::SplinePlayerMotorcycle* bike = nullptr;
};

}  // namespace ContentTests
