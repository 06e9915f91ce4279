/*
 * Steps the wait for an allowed network by hand, setting the platform's reachability before each
 * step and then reading whether the wait goes on and which box it shows. A blocked wait shows
 * nothing on its first step and opens its box on the second, which is why many tests step twice
 * before they touch the box. The Wi-Fi-only choice is static and shared by all waits, so the
 * fixture resets it around each test. The last test checks the plug object that is shown while
 * offline.
 */
#include "tavro/core/network/WaitAllowInternet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/TavroSettingsData.h"
#include "tavro/core/gui/PanelsFixture.h"
#include "tavro/core/utility/NoInternetPlug.h"

namespace {

using Engine::NetworkReachability;
using Tavro::WaitAllowInternet;
using Tavro::WarningPanel;

constexpr auto kNone = NetworkReachability::NotReachable;
constexpr auto kMobile = NetworkReachability::ReachableViaCarrierDataNetwork;
constexpr auto kLocal = NetworkReachability::ReachableViaLocalAreaNetwork;

class WaitAllowInternetTest : public TavroTests::PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        // The flag is static and would otherwise carry over from one test to the next.
        WaitAllowInternet::isUseWiFiOnly = false;
    }
    void TearDown() override {
        WaitAllowInternet::isUseWiFiOnly = false;
        // Reachability is global to the platform, so an offline test must not leave it behind.
        Engine::Platform::SetInternetReachability(kLocal);
        PanelsTest::TearDown();
    }

    // One step at the given reachability, then a frame, as a routine would see it.
    bool Step(WaitAllowInternet& wait, NetworkReachability r) {
        Engine::Platform::SetInternetReachability(r);
        // The answer is kept before the frame runs, so it belongs to this step, while a following
        // call to Box sees the state one frame later.
        const bool keepWaiting = wait.MoveNext();
        Runner().Step();
        return keepWaiting;
    }

    // What the wait shows: "-" for no box, else the box's message.
    static std::string Box(const WaitAllowInternet& wait) {
        // The order matters: a box that the wait itself has taken down reads "-", while one closed
        // by its own button, with the wait still counting it as visible, reads "closed".
        if (!wait.dialogVisible()) return "-";
        WarningPanel* box = wait.panel();
        if (!box || box->disposed) return "closed";
        return box->warning_text->GetText() + (Active(box->toggle) ? " [" + box->toggle_text->GetText() + "]" : "");
    }
};

// One row of the table. The three lists run in parallel, so keepWaiting and boxes need an entry
// for each step.
struct StepCase {
    const char* name;
    bool wifiOnly;
    std::vector<NetworkReachability> steps;
    std::vector<bool> keepWaiting;
    std::vector<std::string> boxes;
};

// In the last row the offline box opens on step 2. Mobile data on step 3 is a new reason to wait,
// so that box goes and the first step again shows none; the mobile box follows on step 4.
TEST_F(WaitAllowInternetTest, StepsFollowTheReachability) {
    const std::string waiting = "Waiting for network connection";
    const std::string mobile = "Recommended to use WiFi only [Using WiFi only]";
    const StepCase cases[] = {
        {"local network", false, {kLocal}, {false}, {"-"}},
        {"mobile data", false, {kMobile}, {false}, {"-"}},
        {"offline until a network", false, {kNone, kNone, kNone, kLocal}, {true, true, true, false},
         {"-", waiting, waiting, "-"}},
        {"mobile data with Wi-Fi only", true, {kMobile, kMobile, kMobile, kLocal}, {true, true, true, false},
         {"-", mobile, mobile, "-"}},
        {"offline, then mobile data with Wi-Fi only", true, {kNone, kNone, kMobile, kMobile},
         {true, true, true, true}, {"-", waiting, "-", mobile}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaitAllowInternet::isUseWiFiOnly = c.wifiOnly;
        // A new wait for each row starts without a box and without a remembered reachability.
        WaitAllowInternet wait;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(Step(wait, c.steps[i]), c.keepWaiting[i]);
            EXPECT_EQ(Box(wait), c.boxes[i]);
        }
    }
}

TEST_F(WaitAllowInternetTest, TheWaitingBoxShowsAnEndlessIndicatorAndClosesWhenTheNetworkReturns) {
    WaitAllowInternet wait;
    Step(wait, kNone);
    Step(wait, kNone);
    WarningPanel* box = wait.panel();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->endless_process_enabled);
    EXPECT_FALSE(Step(wait, kLocal));
    // The box is disposed within the step that ends the wait, but it may count as shown a little
    // longer, so IsShown is checked only after 0.6 s.
    EXPECT_TRUE(box->disposed);
    Runner().RunSeconds(0.6f);
    EXPECT_FALSE(WarningPanel::IsShown());
}

// Accepting stores the toggle's state as the Wi-Fi-only choice. Cancelling clears the choice even
// though the toggle is on, so mobile data will do and the wait ends.
TEST_F(WaitAllowInternetTest, TheMobileDataBoxDecidesWhetherMobileDataWillDo) {
    struct Answer {
        const char* name;
        bool toggleOn;
        bool accept;
        bool keepWaitingAfter;
        bool wifiOnlyAfter;
    };
    const Answer answers[] = {
        {"accept with the toggle on", true, true, true, true},
        {"accept with the toggle off", false, true, false, false},
        {"cancel", true, false, false, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // Set again for each answer, because the previous answer may have cleared it.
        WaitAllowInternet::isUseWiFiOnly = true;
        WaitAllowInternet wait;
        Step(wait, kMobile);
        Step(wait, kMobile);
        WarningPanel* box = wait.panel();
        ASSERT_NE(box, nullptr);
        // The toggle starts on, matching the flag, so turning it off is the player's own choice.
        EXPECT_TRUE(box->toggle->isOn());
        box->toggle->SetIsOn(a.toggleOn);
        (a.accept ? box->accept_button : box->cancel_button)->onClick().Raise();
        EXPECT_TRUE(box->disposed);
        EXPECT_EQ(WaitAllowInternet::isUseWiFiOnly, a.wifiOnlyAfter);
        EXPECT_EQ(Step(wait, kMobile), a.keepWaitingAfter);
        if (a.keepWaitingAfter) {
            // The box closed by its own button is not opened again until the reachability changes.
            EXPECT_TRUE(Step(wait, kMobile));
            EXPECT_EQ(Box(wait), "closed");
        }
        // Gives the closed box time to go before the next answer opens another.
        Runner().RunSeconds(0.6f);
    }
}

TEST_F(WaitAllowInternetTest, ThePredicatesHideTheBoxOrEndTheWait) {
    bool display = true;
    bool stillWait = true;
    // The first predicate says whether to go on waiting, the second whether a box may be shown.
    WaitAllowInternet wait([&] { return stillWait; }, [&] { return display; });
    Step(wait, kNone);
    Step(wait, kNone);
    WarningPanel* box = wait.panel();
    ASSERT_NE(box, nullptr);

    display = false;
    // Hiding the box does not end the wait: still offline, it keeps waiting without one.
    EXPECT_TRUE(Step(wait, kNone));
    EXPECT_TRUE(box->disposed);
    EXPECT_EQ(Box(wait), "-");
    EXPECT_TRUE(Step(wait, kNone));
    EXPECT_EQ(Box(wait), "-");

    stillWait = false;
    // The first predicate ends the wait even though there is still no network.
    EXPECT_FALSE(Step(wait, kNone));
}

TEST_F(WaitAllowInternetTest, RussianPlayersReadRussianTexts) {
    // The texts follow the saved language, so setting the preference is enough to switch them.
    Engine::Prefs::SetInt(Languages::settings_lang_pref, static_cast<int32_t>(Languages::Language::Russian));
    EXPECT_EQ(WaitAllowInternet::LangTextWaitNetworcConnection(), "Ожидание сетевого подключения");
    WaitAllowInternet::isUseWiFiOnly = true;
    WaitAllowInternet wait;
    Step(wait, kMobile);
    Step(wait, kMobile);
    EXPECT_EQ(Box(wait), "Рекомендуется использовать только сеть WiFi [Использовать WiFi сеть]");
    // Removes the saved language, since the other tests expect English texts.
    Engine::Prefs::DeleteAll();
}

TEST_F(WaitAllowInternetTest, TheNoInternetPlugShowsWhileOfflineUnlessItIsForBundlesOnly) {
    for (bool bundlesOnly : {false, true}) {
        SCOPED_TRACE(bundlesOnly ? "for bundles only, no bundles" : "always");
        Engine::Platform::SetInternetReachability(kLocal);
        auto* plugObject = Engine::GameObject::Create("Plug");
        plugObject->SetActive(false);
        auto* host = Engine::GameObject::Create("Host");
        // The host stays inactive while the fields are set, so the component first becomes active
        // with its plug and its mode in place.
        host->SetActive(false);
        auto* plug = host->AddComponent<Tavro::Utility::NoInternetPlug>();
        plug->plug = plugObject;
        plug->forAssetBundlesOnly = bundlesOnly;
        host->SetActive(true);
        EXPECT_FALSE(plugObject->ActiveSelf());

        Engine::Platform::SetInternetReachability(kNone);
        // The plug is not expected to react at once; a little over a second is allowed for each
        // change.
        Runner().RunSeconds(1.05f);
        // In bundles-only mode being offline is not enough: with no bundles in play the plug stays
        // hidden.
        EXPECT_EQ(plugObject->ActiveSelf(), !bundlesOnly);

        Engine::Platform::SetInternetReachability(kLocal);
        Runner().RunSeconds(1.05f);
        EXPECT_FALSE(plugObject->ActiveSelf());
        Engine::Object::Destroy(host);
        Engine::Object::Destroy(plugObject);
        Runner().Step();
    }
}

}  // namespace
