/*
 * Checks which address the link and policy buttons hand to the browser on each platform. Click is
 * called directly with no event data, and Browser::Opened lists the addresses in the order they
 * were opened. The platform and the settings are static state, which a test sets before the step
 * or click that depends on them.
 */
#include "tavro/core/gui/OpenURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Browser.h"
#include "engine/core/GameObject.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/appstore/AppStoreFixture.h"
#include "tavro/core/gui/OpenPolicyURL.h"

namespace {

using Engine::Browser;
using Engine::RuntimePlatform;

class OpenURLTest : public TavroTests::AppStoreTest {};

TEST_F(OpenURLTest, APolicyButtonOpensTheSettingsAddressOfItsPlatform) {
    struct Case {
        RuntimePlatform platform;
        bool terms;
        const char* opened;
    };
    // iPhone has its own pair of addresses, while Desktop gets the same terms address as Android.
    const Case cases[] = {
        {RuntimePlatform::Android, false, "https://policy.tavro.example/privacy_policy_app.html"},
        {RuntimePlatform::Android, true, "https://policy.tavro.example/terms_of_use_app.html"},
        {RuntimePlatform::IPhone, false, "https://policy.tavro.example/ios/privacy_policy_app.html"},
        {RuntimePlatform::IPhone, true, "https://policy.tavro.example/ios/terms_of_use_app.html"},
        {RuntimePlatform::Desktop, true, "https://policy.tavro.example/terms_of_use_app.html"},
    };
    Runner();
    for (const Case& c : cases) {
        // The list of opened addresses is cleared so that each case compares against exactly one.
        Browser::ResetForTests();
        Engine::Platform::SetCurrent(c.platform);
        auto* button = Engine::GameObject::Create("Policy")->AddComponent<Tavro::OpenPolicyURL>();
        button->openTermsOfUse = c.terms;
        // The first frame is when a button without an address switches itself off, so the step
        // comes before the check that this one stays active.
        Runner().Step();
        ASSERT_TRUE(button->gameObject()->ActiveSelf());
        button->Click(nullptr);
        EXPECT_EQ(Browser::Opened(), std::vector<std::string>{c.opened}) << Engine::Platform::Name(c.platform);
    }
}

TEST_F(OpenURLTest, APolicyButtonWithoutAnAddressSwitchesItselfOffOnItsFirstFrame) {
    Tavro::TavroSettings::settings().android_policy_url.clear();
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    Runner();
    auto* button = Engine::GameObject::Create("Policy")->AddComponent<Tavro::OpenPolicyURL>();
    EXPECT_TRUE(button->gameObject()->ActiveSelf());
    Runner().Step();
    EXPECT_FALSE(button->gameObject()->ActiveSelf());
}

TEST_F(OpenURLTest, ALinkButtonOpensItsOverrideOnIosOnly) {
    auto* button = Engine::GameObject::Create("Link")->AddComponent<Tavro::OpenURL>();
    button->Click(nullptr);
    button->overrideForIOS = "https://ios.tavro.example";
    button->Click(nullptr);
    Engine::Platform::SetCurrent(RuntimePlatform::IPhone);
    button->Click(nullptr);
    button->overrideForIOS.clear();
    button->Click(nullptr);
    // The clicks in order: no override, an override off iOS, the override on iPhone, and an
    // emptied override on iPhone, which falls back to the button's own address.
    EXPECT_EQ(Browser::Opened(), (std::vector<std::string>{"https://www.tavro.example", "https://www.tavro.example",
                                                           "https://ios.tavro.example", "https://www.tavro.example"}));
}

}  // namespace
