#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tavro/ads/AdsManager.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"
#include "tavro/custom/scenemanagement/SceneLoader.h"
#include "engine/scenes/SceneRegistry.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// The run-wide state of scene switching: the fade, the ads gate, both loaders, pending loadables and offers.
inline void ResetSceneSwitchServices() {
    Tavro::ServiceFade::ResetForTests();
    Tavro::AdsManager::ResetForTests();
    Tavro::SceneLoader::ResetForTests();
    Tavro::SceneManagement::SceneLoaderBase::ResetForTests();
    Tavro::SceneManagement::PendingLoadables::ResetForTests();
    Tavro::SceneManagement::SceneOfferRegistry::ResetForTests();
}

// A fade receiver that writes what it hears, prefixed with its name, into a shared log.
class RecordingReceiver : public Tavro::IFadeCallbackReceiver {
public:
    RecordingReceiver(std::string name, std::vector<std::string>& out) : m_name(std::move(name)), m_out(out) {}
    void OnScreenBeganToGetDark() override { m_out.push_back(m_name + ":dark"); }
    void OnScreenBecameFullyVisible() override { m_out.push_back(m_name + ":visible"); }

private:
    std::string m_name;
    std::vector<std::string>& m_out;
};

// The services fixture plus the fade screen's template (colour kTemplateColor, alpha 0, two inactive loading
// indicators), no fade receivers and the ads stand-in with nothing ready.
class SceneSwitchTest : public ServicesTest {
protected:
    static constexpr Engine::Color kTemplateColor{0.1f, 0.2f, 0.3f, 1.0f};

    void SetUp() override {
        ServicesTest::SetUp();
        ResetSceneSwitch();
        s_withTemplate = true;
        Engine::Resources::RegisterTemplate(Tavro::ServiceFade::kTemplateName, &BuildFadeScreen);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        ResetSceneSwitch();
    }

    static void ResetSceneSwitch() { ResetSceneSwitchServices(); }

    // Whether the registered template builds anything; without it the fade screen has no cover.
    static inline bool s_withTemplate = true;

    static Engine::GameObject* BuildFadeScreen() {
        if (!s_withTemplate) return nullptr;
        auto* root = Engine::UI::CreateObject("FadeScreen");
        auto* go = root->gameObject();
        go->AddComponent<Tavro::ServiceFade>();
        go->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
        go->AddComponent<Engine::Image>()->SetColor(kTemplateColor);
        for (const char* name : {"Spinner", "Percent"}) Engine::UI::CreateObject(name, root)->gameObject()->SetActive(false);
        return go;
    }

    static Engine::GameObject* Cover() {
        auto* fade = Tavro::ServiceFade::Instance();
        return fade ? fade->gameObject() : nullptr;
    }
};

// Scenes "InitScene" (build index 0), "Garage", "Level_1", "Level_3" and "ShopScene", each with one root object
// named after it; settings whose first scene is "Garage" with 0.5 s fades; the offer registry discovered and
// emptied; frames of 0.1 s; the boot scene loaded.
class SceneLoaderTest : public SceneSwitchTest {
protected:
    void SetUp() override {
        SceneSwitchTest::SetUp();
        Engine::SceneRegistry::Clear();
        Engine::SceneRegistry::SetBuildList({"InitScene", "Garage", "Level_1", "Level_3", "ShopScene"});
        for (const char* name : {"InitScene", "Garage", "Level_1", "Level_3", "ShopScene"})
            Engine::SceneRegistry::RegisterBuilder(name, [name](Engine::Scene) { Engine::GameObject::Create(name); });
        auto settings = std::make_unique<Tavro::TavroSettingsData>();
        settings->first_scene_name = "Garage";
        settings->transition_duration = 0.5f;
        Tavro::TavroSettings::ReplaceForTests(std::move(settings));
        // Offers marked elsewhere in this program stay out of the way.
        Tavro::SceneManagement::SceneOfferRegistry::InitializeSceneOffers();
        Tavro::SceneManagement::SceneOfferRegistry::RemoveOffers<Tavro::ISceneOffer>();
        Runner().SetFrameTime(0.1f);
        Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
    }
    void TearDown() override {
        SceneSwitchTest::TearDown();
        Engine::SceneRegistry::Clear();
    }

    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene().Name(); }
    static bool Loading() { return Tavro::SceneManagement::SceneLoaderBase::IsLoadingLevel(); }
    // Runs until the loader is free and the screen is clear again.
    bool RunUntilSettled(int maxFrames = 200) {
        return Runner().RunUntil([] { return !Loading() && Tavro::ServiceFade::RunningFade() == nullptr; }, maxFrames);
    }
};

}  // namespace TavroTests
