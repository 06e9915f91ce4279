#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tavro/core/localization/LocalizationFixture.h"
#include "tavro/core/localization/LocalizationStorage.h"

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

// The localization set-up with a runner, and helpers to offer languages, install an announcing storage and
// build components.
class PickerTest : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        Runner();
    }

    static void Offer(std::vector<Language> languages) { Settings().available_languages = std::move(languages); }
    // Installs a storage that has loaded lang; its requests start empty.
    static AnnouncingStorage* Install(Language lang) {
        auto owned = std::make_unique<AnnouncingStorage>();
        AnnouncingStorage* storage = owned.get();
        Tavro::LocalizationManager::Initialize(std::move(owned), lang);
        storage->requests.clear();
        return storage;
    }
    static void Announce(Language lang) { Tavro::LocalizationManager::SetLanguage(lang); }

    // Builds a component on a new object; setup runs before the object wakes.
    template <class T, class Setup>
    static T* Make(const std::string& name, Setup setup) {
        Engine::Application::BuildScope scope;
        T* component = Engine::GameObject::Create(name)->AddComponent<T>();
        setup(*component);
        return component;
    }
};

}  // namespace TavroTests
