/*
 * Checks that components listening to the graphics settings take their listener off the very
 * document they put it on, even when the context no longer leads there. One test crosses a table
 * of listeners with a table of ways to lose the document. For each pair it boots, adds the
 * listener, loses the document, disables the component and compares listener counts with the count
 * taken at the start.
 */
#include "game/settings/GraphicSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/playerprogress/GraphicSettingsSE.h"
#include "game/settings/ApplyGlobalSettings.h"
#include "game/settings/ApplyLightSettings.h"
#include "game/settings/GraphicSettingsFixture.h"
#include "game/settings/PostProcessingSettingsLoader.h"
#include "game/settings/VehicleGraphicsSettingsLoader.h"

namespace {

using Engine::Behaviour;
using Engine::GameObject;
using Game::Scripts::Common::GameContext;
using Game::Scripts::Common::PlayerProgress::PlayerProgressService;
using SettingsTests::SettingEnum;

class GraphicSettingsSubscriptionTest : public SettingsTests::GraphicSettingsTest {
protected:
    // Static and returning the base type, so that the instantiations share one plain function
    // pointer type and fit into the listener table.
    template <class T>
    static Behaviour* Add() {
        Engine::Application::BuildScope scope;
        return GameObject::Create("Listener")->AddComponent<T>();
    }
};

// Each listener is disabled after the context's document went out of its reach: it leaves no listener behind on
// the document it subscribed to, while that one lives.
TEST_F(GraphicSettingsSubscriptionTest, DisablingUnsubscribesFromTheDocumentSubscribedTo) {
    struct Listener {
        const char* name;
        Behaviour* (*add)();
    };
    const Listener listeners[] = {
        {"ApplyGlobalSettings", &Add<Game::Scripts::Settings::ApplyGlobalSettings>},
        {"ApplyLightSettings", &Add<Game::Scripts::Settings::ApplyLightSettings>},
        {"VehicleGraphicsSettingsLoader", &Add<Game::Scripts::Settings::VehicleGraphicsSettingsLoader>},
        {"PostProcessingSettingsLoader", &Add<Game::Scripts::Settings::PostProcessingSettingsLoader>},
    };
    struct Reach {
        const char* name;
        std::function<void(PlayerProgressService&)> lose;
    };
    // In the first two ways the service lives on and can still be asked for its document. In the
    // third it is gone, and only the current settings, if there are some, can be checked.
    const Reach reaches[] = {
        {"document replaced", [](PlayerProgressService& service) { service.Initialize(); }},
        {"context moved to another service",
         [](PlayerProgressService&) {
             Engine::Application::BuildScope scope;
             GameContext::Instance()->m_playerProgressService =
                 GameObject::Create("Other")->AddComponent<PlayerProgressService>();
         }},
        {"service destroyed", [](PlayerProgressService& service) { Engine::Object::DestroyImmediate(&service); }},
    };
    for (const Listener& listener : listeners) {
        for (const Reach& reach : reaches) {
            SCOPED_TRACE(std::string(listener.name) + ", " + reach.name);
            ResetEngine();
            Boot();
            // A Ref rather than a plain pointer, because one of the ways destroys the service and
            // the check below has to notice that.
            Engine::Ref<PlayerProgressService> service = GameContext::PlayerProgressService();
            // Used only until the document is lost; later counts are fetched anew, since this
            // reference may then lead to a document that is gone.
            auto& subscribed = Settings().OnSettingsChanged;
            const size_t before = subscribed.Count();
            Behaviour* component = listener.add();
            Runner().Step();
            // Without a subscription the later counts would match trivially and prove nothing, so
            // the test stops here.
            ASSERT_EQ(subscribed.Count(), before + 1);

            reach.lose(*service);
            component->SetEnabled(false);
            if (service) {
                EXPECT_EQ(service->Progress()->GraphicSettings.OnSettingsChanged.Count(), before);
                // Also makes a change on that document while the component is disabled, which a
                // listener left behind could react to.
                service->Progress()->GraphicSettings.SetSetting(SettingEnum::GlobalQuality, 0);
            }
            // Can be null once the service is gone. A component that had moved its subscription to
            // the new document would show here as before + 1.
            if (auto* now = Game::Scripts::Settings::CurrentGraphicSettings()) {
                EXPECT_EQ(now->OnSettingsChanged.Count(), before);
            }
            Engine::Object::DestroyImmediate(component->gameObject());
        }
    }
}

}  // namespace
