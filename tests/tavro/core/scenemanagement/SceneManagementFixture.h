/*
 * Swaps the scene loader for a recording fake, so that offer code can be tested without running a
 * real scene switch. The fixture installs hooks that read and write its FakeLoader member; tests
 * steer the loader through that member and read back what the offers requested. The static offer
 * and loadable state is reset on both sides of a test, because it outlives the fixture object.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tavro/core/scenemanagement/ISceneOffer.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"
#include "tavro/core/services/ServicesFixture.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace TavroTests {

// Stands in for the scene loader: a transition runs while `loading`, toward `target`.
struct FakeLoader {
    bool loading = false;
    std::string target;
    std::vector<float> progress;
    std::vector<std::string> redirects;
    std::vector<Tavro::ISceneOffer*> completedOffers;
    std::vector<std::pair<std::string, float>> switches;

    // The lambdas capture this, so the FakeLoader must stay at one address while the hooks are
    // installed.
    Tavro::SceneManagement::SceneLoaderHooks::Hooks Hooks() {
        Tavro::SceneManagement::SceneLoaderHooks::Hooks hooks;
        hooks.isLoadingLevel = [this] { return loading; };
        hooks.getTargetSceneName = [this] {
            return loading ? target : Engine::SceneManager::GetActiveScene().Name();
        };
        // A redirect is recorded and also applied, so later target queries in the same transition
        // return the new scene.
        hooks.setTargetScene = [this](const std::string& scene) {
            redirects.push_back(scene);
            target = scene;
        };
        hooks.changeLoadProgress = [this](float value) { progress.push_back(value); };
        hooks.completeOffer = [this](Tavro::ISceneOffer& offer) { completedOffers.push_back(&offer); };
        hooks.switchToScene = [this](const std::string& scene, float fade) { switches.emplace_back(scene, fade); };
        return hooks;
    }
};

// A fresh engine and framework services, no pending loadables, no offers discovered yet, the scene loader
// replaced by a FakeLoader, and the SceneLoader log channel on.
class SceneManagementTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ResetSceneManagement();
        previousHooks = Tavro::SceneManagement::SceneLoaderHooks::Install(loader.Hooks());
        Tavro::Utility::TavroDebugExtensions::SetEnabled(Tavro::Utility::TavroDebug::SceneLoader, true);
    }
    void TearDown() override {
        // The previous hooks go back before the base fixture is torn down, and before `loader`,
        // which the fake hooks point into, is destroyed.
        ResetSceneManagement();
        Tavro::SceneManagement::SceneLoaderHooks::Install(std::move(previousHooks));
        ServicesTest::TearDown();
    }

    static void ResetSceneManagement() {
        Tavro::SceneManagement::PendingLoadables::ResetForTests();
        Tavro::SceneManagement::SceneOfferRegistry::ResetForTests();
    }

    void BeginTransition(const std::string& target) {
        loader.loading = true;
        loader.target = target;
    }

    FakeLoader loader;
    Tavro::SceneManagement::SceneLoaderHooks::Hooks previousHooks;
};

}  // namespace TavroTests
