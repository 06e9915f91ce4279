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
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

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

    static void ResetSceneSwitch() {
        Tavro::ServiceFade::ResetForTests();
        Tavro::AdsManager::ResetForTests();
    }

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

}  // namespace TavroTests
