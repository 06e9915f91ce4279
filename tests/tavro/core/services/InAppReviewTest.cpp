/*
 * Checks how a review request turns into an opened store page and a callback. InAppReview opens
 * the page and calls back within the same call. InAppReviewAndroid asks a native plug-in first and
 * opens the store page only if that fails; its outcome is carried to the next frame, so the tests
 * call Runner().Step() before they look for it.
 */
#include "tavro/core/services/InAppReview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Browser.h"
#include "engine/platform/ScriptedNativePlugin.h"
#include "tavro/core/appstore/AppStoreFixture.h"
#include "tavro/core/services/InAppReviewAndroid.h"
#include "tavro/core/services/NextFrameCall.h"

namespace {

using Engine::Browser;
using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::Services::InAppReview;
using Tavro::Services::InAppReviewAndroid;

// Inside the referrer value the signs = and & are written as %3D and %26, so they stay part of
// that one parameter instead of starting new ones.
constexpr const char* kAndroidLink =
    "market://details?id=com.tavro.moto&referrer=utm_source%3DOpenSelf%26utm_medium%3Dtavro_referral";

class InAppReviewTest : public TavroTests::AppStoreTest {
protected:
    void SetUp() override {
        AppStoreTest::SetUp();
        // The queue's agent is made here on the main thread, because the plug-in's answer arrives
        // from another thread and must find it in place.
        Tavro::NextFrameCall::CheckAgent();
        Engine::Platform::SetCurrent(RuntimePlatform::Android);
    }

    // What happened, in order: "open <url>" for each page opened, "callback" for the callback.
    Engine::Action<> Callback() {
        return [this] {
            // The number of pages opened so far is part of the text, so one comparison shows both
            // that the callback ran and that it came after the page.
            events.push_back("callback after " + std::to_string(Browser::Opened().size()) + " opened");
        };
    }

    std::vector<std::string> events;
};

TEST_F(InAppReviewTest, OpenBrowserOpensTheTrackedStoreLinkWhereThereIsOne) {
    InAppReview::OpenBrowser();
    EXPECT_EQ(Browser::Opened(), std::vector<std::string>{kAndroidLink});

    // The page opened above is forgotten first, otherwise the empty list expected for the desktop
    // would mean nothing.
    Browser::ResetForTests();
    Engine::Platform::SetCurrent(RuntimePlatform::Desktop);
    InAppReview::OpenBrowser();
    EXPECT_TRUE(Browser::Opened().empty());
}

TEST_F(InAppReviewTest, OnIosWithoutAKnownAppIdNothingOpens) {
    // The content path is moved away so that no app id can be found for the link. It is shared
    // state, so the test sets it again before it ends.
    Engine::Paths::SetContentPath(dataDir + "/no-content");
    Engine::Platform::SetCurrent(RuntimePlatform::IPhone);
    InAppReview::OpenBrowser();
    EXPECT_TRUE(Browser::Opened().empty());
    Engine::Paths::SetContentPath("");
}

TEST_F(InAppReviewTest, InTheEditorTheLinkIsOnlyLogged) {
    Engine::Platform::SetCurrent(RuntimePlatform::Editor);
    InAppReview::OpenBrowser();
    EXPECT_TRUE(Browser::Opened().empty());
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Open URL: market://details?id=com.tavro.moto"));
}

TEST_F(InAppReviewTest, LaunchOpensThePageThenCallsBackInTheSameCall) {
    InAppReview::Launch(Callback());
    EXPECT_EQ(events, std::vector<std::string>{"callback after 1 opened"});
    // An empty callback is allowed and the page still opens, which makes two in total.
    InAppReview::Launch({});
    EXPECT_EQ(Browser::Opened().size(), 2u);
}

TEST_F(InAppReviewTest, AReviewThatCannotLaunchOpensTheStorePageNextFrameBeforeTheCallback) {
    // No plug-in is registered in this test, so the launch fails and is logged at once. The page
    // and the callback both wait for the next frame.
    InAppReviewAndroid::Launch(Callback());
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Launch In-App review failed"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Browser::Opened().empty());
    Runner().Step();
    EXPECT_EQ(Browser::Opened(), std::vector<std::string>{kAndroidLink});
    EXPECT_EQ(events, std::vector<std::string>{"callback after 1 opened"});
}

TEST_F(InAppReviewTest, ThePluginsAnswerFromItsThreadReachesTheMainThreadNextFrame) {
    struct Case {
        const char* answer;
        size_t opened;
    };
    // A completed review opens no page and a failed one opens the store, yet both end in exactly
    // one callback.
    for (const Case& c : {Case{"onComplete", 0}, Case{"onFailed", 1}}) {
        Browser::ResetForTests();
        events.clear();
        auto plugin = std::make_shared<Engine::ScriptedNativePlugin>();
        plugin->SetAnswer("launch", {{c.answer, {}}});
        Engine::NativeBridge::Register(InAppReviewAndroid::bridgeClass, plugin);

        InAppReviewAndroid::Launch(Callback());
        // Waits for the plug-in's thread, so its answer has surely been given. The events are
        // still empty afterwards because no frame has run since.
        plugin->Join();
        EXPECT_EQ(plugin->Calls(), std::vector<std::string>{"launch"}) << c.answer;
        EXPECT_TRUE(events.empty()) << c.answer;
        Runner().Step();
        EXPECT_EQ(Browser::Opened().size(), c.opened) << c.answer;
        EXPECT_EQ(events, std::vector<std::string>{"callback after " + std::to_string(c.opened) + " opened"})
            << c.answer;
        EXPECT_TRUE(plugin->Unanswered().empty()) << c.answer;
    }
}

}  // namespace
