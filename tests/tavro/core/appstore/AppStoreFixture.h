#pragma once
#include <memory>
#include <string>

#include "engine/core/Browser.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpTransport.h"
#include "engine/platform/NativeBridge.h"
#include "tavro/core/appstore/ApplicationInfo.h"
#include "tavro/core/services/ServicesFixture.h"

namespace TavroTests {

// The framework services' fresh state, plus no store description in memory, a headless browser with nothing
// opened, no native plug-ins and a pinned wall clock.
class AppStoreTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Reset();
        Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 26, 12, 0, 0));
    }
    void TearDown() override {
        ServicesTest::TearDown();
        Reset();
        Engine::Clock::UseSystem();
    }
    static void Reset() {
        Tavro::AppStore::ApplicationInfo::ResetForTests();
        Engine::Browser::ResetForTests();
        Engine::NativeBridge::ResetForTests();
    }

    Engine::ScriptedHttpTransport& Script() {
        auto transport = std::make_unique<Engine::ScriptedHttpTransport>();
        auto& ref = *transport;
        Engine::Http::SetTransport(std::move(transport));
        return ref;
    }

    static Engine::HttpResponse Ok(std::string body) {
        Engine::HttpResponse response;
        response.status = 200;
        response.body = std::move(body);
        return response;
    }
};

}  // namespace TavroTests
