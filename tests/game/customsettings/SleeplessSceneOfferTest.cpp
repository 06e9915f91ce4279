/*
 * Checks that the first scene offer check of a run turns off screen sleep as a side effect,
 * without leaving an offer in the registry. The registry is shared state, so the fixture resets it
 * before and after each test.
 */
#include "game/customsettings/SleeplessSceneOffer.h"

#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "support/EngineFixture.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"

namespace {

using Tavro::SceneManagement::SceneOfferRegistry;
using Tavro::SceneManagement::SleeplessSceneOffer;

class SleeplessSceneOfferTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneOfferRegistry::ResetForTests();
    }
    void TearDown() override {
        SceneOfferRegistry::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(SleeplessSceneOfferTest, TheFirstOfferCheckKeepsTheScreenAwakeWithoutRegisteringTheOffer) {
    // If the timeout were already NeverSleep, the check below would prove nothing.
    ASSERT_NE(Engine::Platform::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    SceneOfferRegistry::CheckAllOffers("InitScene", "Garage");
    EXPECT_EQ(Engine::Platform::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(SceneOfferRegistry::FindOffer<SleeplessSceneOffer>(), nullptr);

    // Later checks neither make it again nor change the timeout.
    Engine::Platform::SetSleepTimeout(30);
    // The 30 set by hand has to survive, which shows that the effect belongs to the first check
    // alone.
    SceneOfferRegistry::CheckAllOffers("Garage", "Level_1");
    EXPECT_EQ(Engine::Platform::GetSleepTimeout(), 30);
}

}  // namespace
