#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/TavroSettingsData.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// A storage that loads every language it is asked for at once and announces it.
class AnnouncingStorage : public Tavro::Localization::LocalizationStorage {
public:
    void InitLanguage() override { InitLanguage(Languages::DetectLanguage(true)); }
    void InitLanguage(Language lang) override {
        requests.push_back(lang);
        SetReadyLanguage(lang, true);
    }
    std::vector<Language> requests;
};

// Framework services reset, no storage installed and no language listeners; the settings offer English and
// Russian unless a test offers others.
class LocalizationTest : public ServicesTest {
protected:
    using Language = Languages::Language;

    void SetUp() override {
        ServicesTest::SetUp();
        Tavro::LocalizationManager::ResetForTests();
        Runner();
    }
    void TearDown() override {
        Tavro::LocalizationManager::ResetForTests();
        ServicesTest::TearDown();
    }

    static void Offer(std::vector<Language> languages) {
        auto data = std::make_unique<Tavro::TavroSettingsData>();
        data->available_languages = std::move(languages);
        Tavro::TavroSettings::ReplaceForTests(std::move(data));
    }
    // Installs a storage that has loaded lang; its requests start empty.
    static AnnouncingStorage* Install(Language lang) {
        auto owned = std::make_unique<AnnouncingStorage>();
        AnnouncingStorage* storage = owned.get();
        Tavro::LocalizationManager::Initialize(std::move(owned), lang);
        storage->requests.clear();
        return storage;
    }
    static void Announce(Language lang) { Tavro::LocalizationManager::SetLanguage(lang); }

    // Builds a component on a new object; the fields are set before the object wakes.
    template <class T, class Setup>
    static T* Make(const std::string& name, Setup setup, Engine::GameObject* parent = nullptr) {
        Engine::Application::BuildScope scope;
        Engine::GameObject* go = Engine::GameObject::Create(name);
        if (parent) go->SetParent(parent, false);
        T* component = go->AddComponent<T>();
        setup(*component);
        return component;
    }
};

}  // namespace TavroTests
